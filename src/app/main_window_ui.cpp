// Building TForm1's controls: the menu bar, the picture with its tool column, the bottom panel.
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "app/picture_view.h"
#include "app/tool_icons.h"
#include "app/widgets.h"

namespace velkaro::app {

namespace {

// A menu item: the member of MainControls that holds it, its designer name and its caption.
struct Item {
    // Pointer to member: add_item writes the new action through it, so one table row both creates
    // the action and fills the matching MainControls field. In build_menus, a row whose name is
    // null stands for a separator instead of an action.
    QAction* MainControls::*slot;
    const char* name;
    const char* caption;
};

// A tool image: its member, designer name, hint and picture.
struct Tool {
    // Pointer to member that tool() fills with the button it creates.
    QToolButton* MainControls::*slot;
    const char* name;
    const char* hint;
    // The picture drawn by tool_icon at the square size tool() is given.
    Glyph glyph;
};

// The window is the action's Qt parent, so the window deletes it. The object name makes it
// findable by its designer name. It is returned so a caller can chain calls on it, as Wczytajbmp1
// does with setToolTip.
QAction* add_item(QWidget* owner, MainControls& c, QMenu* menu, const Item& item) {
    auto* action = new QAction(QString::fromUtf8(item.caption), owner);
    action->setObjectName(item.name);
    // Starts greyed out: only wire() or on_click enables a control, so an item that no command
    // connects stays disabled.
    action->setEnabled(false);
    menu->addAction(action);
    c.*item.slot = action;
    return action;
}

// Creates the button with its designer name and hint and stores it in its MainControls field. The
// icon is square at `size` pixels: 40 in the picture's side column and 48 in the bottom row. It
// starts disabled, just as add_item's actions do.
QToolButton* tool(QWidget* parent, MainControls& c, const Tool& t, int size) {
    auto* button = make<QToolButton>(parent, t.name, {}, QString::fromUtf8(t.hint));
    c.*t.slot = button;
    button->setIcon(tool_icon(t.glyph, size));
    button->setIconSize(QSize(size, size));
    button->setAutoRaise(true);
    button->setEnabled(false);
    return button;
}

// Width is fixed in pixels. The size fields shown from the job are read-only; of the fields built
// here, only Edit39 (mm/1pxl) is editable.
QLineEdit* field(QWidget* parent, const char* name, int width, bool read_only) {
    auto* edit = make<QLineEdit>(parent, name);
    edit->setFixedWidth(width);
    edit->setReadOnly(read_only);
    return edit;
}

// A fixed 22×22 box with a grey one-pixel border. The style sheet paints it white until a colour
// is shown in it.
QFrame* swatch(QWidget* parent, const char* name) {
    auto* frame = make<QFrame>(parent, name);
    frame->setFixedSize(22, 22);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    frame->setStyleSheet("QFrame { background: white; border: 1px solid #777; }");
    return frame;
}

// A group box of two labelled read-only fields, as "o bitmapie" and "o rzeźbie" are.
QGroupBox* size_group(QWidget* parent, const char* name, const char* caption, const char* label_x,
                      QLineEdit* edit_x, const char* label_y, QLineEdit* edit_y) {
    // The group box and its two labels are created here. The two edits are made by the caller, and
    // addWidget moves them into the group, so the caller keeps its pointers to them in
    // MainControls.
    auto* group = new QGroupBox(QString::fromUtf8(caption), parent);
    group->setObjectName(name);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->addWidget(new QLabel(label_x, group));
    layout->addWidget(edit_x);
    layout->addSpacing(4);
    layout->addWidget(new QLabel(label_y, group));
    layout->addWidget(edit_y);
    return group;
}

}  // namespace

// Menus appear on the bar in the order they are added: Plik, then Edycja, then three bare actions.
// The pop-up menu pm is built last and is not on the bar.
void TForm1::build_menus() {
    QMenuBar* bar = menuBar();
    c_.Plik1 = bar->addMenu(QString::fromUtf8("Plik (file)"));
    c_.Plik1->setObjectName("Plik1");
    c_.Plik1->setToolTipsVisible(true);
    add_item(this, c_, c_.Plik1, {&MainControls::Wczytajbmp1, "Wczytajbmp1", "Wczytaj obraz (load picture)"})
        ->setToolTip("bmp,jpg,tif,gif,png");
    add_item(this, c_, c_.Plik1, {&MainControls::Zapiszbmp1, "Zapiszbmp1", "Zapisz (save) bmp"});
    c_.Plik1->addSeparator();
    for (const Item& item : {Item{&MainControls::Wczytajstl1, "Wczytajstl1", "Import STL"},
                             Item{&MainControls::Importcnc1, "Importcnc1", "Import cnc"},
                             Item{&MainControls::ImportXYZ1, "ImportXYZ1", "Import XYZ"},
                             Item{&MainControls::ImportPLT1, "ImportPLT1", "Import PLT"}})
        add_item(this, c_, c_.Plik1, item);
    c_.Plik1->addSeparator();
    add_item(this, c_, c_.Plik1, {&MainControls::SaveCNC1, "SaveCNC1", "Export CNC"});
    add_item(this, c_, c_.Plik1, {&MainControls::Roughing1, "Roughing1", "Roughing"});
    add_item(this, c_, c_.Plik1, {&MainControls::Finishing1, "Finishing1", "Finishing"});

    c_.Edycja1 = bar->addMenu(QString::fromUtf8("Edycja (edit)"));
    c_.Edycja1->setObjectName("Edycja1");
    QAction* undo = add_item(this, c_, c_.Edycja1, {&MainControls::Cofnij1, "Cofnij1", "Undo"});
    // QKeySequence::Undo is the platform's standard undo key, for example Ctrl+Z.
    undo->setShortcut(QKeySequence::Undo);
    addAction(undo);  // Ctrl+Z works with the menu closed
    c_.Edycja1->addSeparator();
    // Rows with all three members null become separators. The loop below tests only `name`, so
    // such a row never reaches add_item.
    const Item edit_items[] = {
        {&MainControls::Zamienaskalszaroci1, "Zamienaskalszaroci1",
         "Convert to grayscale (Zamień na skalę szarości)"},
        {&MainControls::Odwrkolory1, "Odwrkolory1", "Negation (Odwróć kolory)"},
        {&MainControls::Zamienaczrnobio1, "Zamienaczrnobio1",
         "Convert to black and white (Zamień na czarno bialy)"},
        {&MainControls::ConvertnowhiteblackZamienaBWNiebiua1, "ConvertnowhiteblackZamienaBWNiebiua1",
         "Convert [no white=black] Zamień na BW - Nie biale=czarne)"},
        {&MainControls::Delete1, "Delete1", "Remove single pixels (Usuń samotne piksele)"},
        {&MainControls::Wyostrz1, "Wyostrz1", "Wyostrz"},
        {nullptr, nullptr, nullptr},
        {&MainControls::ylkokrawdzie1, "ylkokrawdzie1", "To border (Tylko krawędzie)"},
        {nullptr, nullptr, nullptr},
        {&MainControls::Zamiewkafelek1, "Zamiewkafelek1", "Change the tiles (Zamień w kafelek)"},
        {&MainControls::Zamienawcinitykafelek1, "Zamienawcinitykafelek1",
         "Change the tiles down (Zamień na wciśnięty kafelek)"},
        {nullptr, nullptr, nullptr},
        {&MainControls::Usukolorszary1, "Usukolorszary1", "Delete the gray (Usuń kolor szary)"},
        {&MainControls::Usuwszystkooprczszarego1, "Usuwszystkooprczszarego1",
         "Delete everything except the gray (Usuń wszystko oprócz szarego)"},
        {&MainControls::Usuwybranykolor1, "Usuwybranykolor1",
         "Delete the selected color (Usuń wybrany kolor)"},
        {&MainControls::Usuwybranykolorwewszytkichjasnociach1, "Usuwybranykolorwewszytkichjasnociach1",
         "Delete the selected color in all magnitudes (Usuń wybrany kolor we wszystkich jasnościach)"},
    };
    for (const Item& item : edit_items) {
        if (item.name)
            add_item(this, c_, c_.Edycja1, item);
        else
            c_.Edycja1->addSeparator();
    }

    // These three sit directly on the menu bar as clickable entries with no drop-down. add_item
    // needs a QMenu, so its steps (name, disabled, stored in the field) are repeated here by hand.
    for (const Item& item : {Item{&MainControls::Ustawienia1, "Ustawienia1", "Ustawienia (utils)"},
                             Item{&MainControls::Pomoc2, "Pomoc2", "Pomoc (help)"},
                             Item{&MainControls::Koniec1, "Koniec1", "Koniec (exit)"}}) {
        auto* action = bar->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(item.name);
        action->setEnabled(false);
        c_.*item.slot = action;
    }

    // Parented to the window but attached to no menu bar. It opens only through the context-menu
    // requests connected in build_central.
    c_.pm = new QMenu(this);
    c_.pm->setObjectName("pm");
    for (const Item& item :
         {Item{&MainControls::Gumka1, "Gumka1", "Rubber (Gumka)"},
          Item{&MainControls::rysuj1, "rysuj1", "Draw (Rysuj wybranym kolorem)"},
          Item{&MainControls::Pobierzkolor1, "Pobierzkolor1", "Read color (Pobierz kolor)"},
          Item{&MainControls::EraseselectedcolorUsuwybranykolor1, "EraseselectedcolorUsuwybranykolor1",
               "Erase selected color (Usuń wybrany kolor)"}})
        add_item(this, c_, c_.pm, item);
}

// Layout: the scroll area holding the picture takes all spare width, with the two-column tool grid
// to its right. The bottom panel goes beneath them, and the status label and cancel button go in
// the status bar.
void TForm1::build_central() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 2);
    outer->setSpacing(4);

    auto* top = new QHBoxLayout;
    c_.ScrollBox1 = new QScrollArea(central);
    c_.ScrollBox1->setObjectName("ScrollBox1");
    c_.ScrollBox1->setToolTip("Scroll = resize...");
    c_.ScrollBox1->setBackgroundRole(QPalette::Dark);
    // Created without a parent; setWidget below makes the scroll area its owner.
    c_.Image1 = new PictureView;
    c_.ScrollBox1->setWidget(c_.Image1);
    // The pop-up menu belongs to the picture and to the scroll box around it.
    for (QWidget* owner : {static_cast<QWidget*>(c_.Image1), c_.ScrollBox1->viewport()}) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, this,
                [this, owner](const QPoint& at) { c_.pm->popup(owner->mapToGlobal(at)); });
    }
    top->addWidget(c_.ScrollBox1, 1);

    auto* column = new QGridLayout;
    column->setSpacing(2);
    const Tool tools[] = {
        {&MainControls::Image8, "Image8", "OPT", Glyph::fit},
        {&MainControls::Image6, "Image6", "1:1", Glyph::one_to_one},
        {&MainControls::Image7, "Image7", "MAX", Glyph::max},
        {&MainControls::Image4, "Image4", "Powiększenie", Glyph::zoom_in},
        {&MainControls::Image5, "Image5", "Pomniejszenie", Glyph::zoom_out},
        {&MainControls::Image2, "Image2", "Color 2 gray", Glyph::grey},
        {&MainControls::Image3, "Image3", "Negation", Glyph::negation},
        {&MainControls::Image10, "Image10", "Jasność 2 bw", Glyph::black_white},
        {&MainControls::Image9, "Image9", "Krawędz", Glyph::contour},
        {&MainControls::Image18, "Image18", "Wytnij czarne", Glyph::cut_black},
    };
    // Tools are placed column by column: index i goes to row i % 5, column i / 5. The ten tools
    // therefore form two columns of five; for example, Image2 (i = 5) lands at row 0, column 1.
    int i = 0;
    for (const Tool& t : tools) {
        column->addWidget(tool(central, c_, t, 40), i % 5, i / 5);
        ++i;
    }
    // Row 5, below the last button, takes the spare height, which keeps the buttons packed at the
    // top.
    column->setRowStretch(5, 1);
    top->addLayout(column);
    outer->addLayout(top, 1);

    outer->addWidget(build_bottom(central));
    setCentralWidget(central);

    // An Ignored horizontal size policy lets a long message be cut off instead of widening the
    // window. Stretch 1 gives the label all of the bar's free width.
    c_.status = make<QLabel>(this, "StatusBar1");
    c_.status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(c_.status, 1);
    // Hidden until a command runs. As a permanent widget it stays at the right of the status bar
    // and temporary messages do not cover it.
    c_.ButtonCancel = make<QPushButton>(this, "ButtonCancel", "Cancel", "Esc");
    c_.ButtonCancel->hide();
    statusBar()->addPermanentWidget(c_.ButtonCancel);
    statusBar()->setSizeGripEnabled(true);
}

// Two rows: first the pixel sizes, mm/1pxl, the millimetre sizes, the progress bar and the two
// colour swatches; then the command buttons, 3D preview, the information field, "?" and Exit.
QWidget* TForm1::build_bottom(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);

    auto* info = new QHBoxLayout;
    c_.Edit45 = field(panel, "Edit45", 58, true);
    c_.Edit51 = field(panel, "Edit51", 58, true);
    info->addWidget(size_group(panel, "GroupBox1", "o bitmapie", "X pxl", c_.Edit45, "Y pxl", c_.Edit51));
    auto* coile_box = new QVBoxLayout;
    coile_box->addWidget(new QLabel("mm/1pxl", panel));
    c_.Edit39 = field(panel, "Edit39", 76, false);
    // Lets a background colour set on the field's palette actually be painted.
    c_.Edit39->setAutoFillBackground(true);
    coile_box->addWidget(c_.Edit39);
    info->addLayout(coile_box);
    c_.Edit52 = field(panel, "Edit52", 76, true);
    c_.Edit53 = field(panel, "Edit53", 76, true);
    info->addWidget(size_group(panel, "GroupBox2", "o rzeźbie", "X mm", c_.Edit52, "Y mm", c_.Edit53));
    c_.Gauge1 = make<QProgressBar>(panel, "Gauge1");
    // The gauge runs from 0 to 100 and starts empty.
    c_.Gauge1->setRange(0, 100);
    c_.Gauge1->setValue(0);
    info->addWidget(c_.Gauge1, 1);
    c_.Shape1 = swatch(panel, "Shape1");
    c_.Shape2 = swatch(panel, "Shape2");
    info->addWidget(c_.Shape1);
    info->addWidget(c_.Shape2);
    rows->addLayout(info);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    const Tool tools[] = {
        {&MainControls::Image11, "Image11", "Open picture", Glyph::open},
        {&MainControls::Image13, "Image13", "Convert to g-code 3D", Glyph::relief3d},
        {&MainControls::Image14, "Image14", "Convert to g-code 2.5D", Glyph::relief25d},
        {&MainControls::ImageRough, "ImageRough", "Roughing", Glyph::roughing},
        {&MainControls::ImageFinish, "ImageFinish", "Finishing", Glyph::finishing},
        {&MainControls::Image15, "Image15", "Convert to cloud points", Glyph::cloud},
        {&MainControls::Image16, "Image16", "Convert to PLY", Glyph::ply},
        {&MainControls::Image17, "Image17", "Convert to STL", Glyph::stl},
    };
    // The array order is the left-to-right order of the buttons.
    for (const Tool& t : tools) buttons->addWidget(tool(panel, c_, t, 48));
    buttons->addSpacing(8);
    // Made directly rather than through tool(), so it shows text instead of an icon; it is
    // disabled by hand to match the other controls.
    c_.SpeedButton1 = make<QToolButton>(panel, "SpeedButton1", "3D preview");
    c_.SpeedButton1->setMinimumHeight(32);
    c_.SpeedButton1->setEnabled(false);
    buttons->addWidget(c_.SpeedButton1);
    buttons->addSpacing(8);
    c_.e_opis = make<InfoField>(panel, "e_opis");
    buttons->addWidget(c_.e_opis, 1);
    // Unlike SpeedButton1, this button is left enabled from the start.
    c_.SpeedButton2 = make<QToolButton>(panel, "SpeedButton2", "?", "Min, Max, Size");
    c_.SpeedButton2->setMinimumSize(28, 28);
    buttons->addWidget(c_.SpeedButton2);
    buttons->addSpacing(8);
    // Added last, after a spacing, so Exit sits at the far right of the row.
    buttons->addWidget(tool(panel, c_, {&MainControls::Image12, "Image12", "Exit", Glyph::exit}, 48));
    rows->addLayout(buttons);
    return panel;
}

}  // namespace velkaro::app
