// Building TForm_ustaw's controls: groups of labelled fields, check boxes, radio groups, memos.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <string>

#include "app/finish_group.h"
#include "app/settings_window.h"
#include "app/widgets.h"

namespace velkaro::app {

namespace {

// Every caption literal goes through QString::fromUtf8, so the Polish letters such as "ę" or "ł"
// in the captions reach Qt intact.
QGroupBox* group(QWidget* parent, const char* name, const char* caption) {
    return make<QGroupBox>(parent, name, QString::fromUtf8(caption));
}

QLabel* label(QWidget* parent, const char* name, const char* text) {
    // A null name becomes "", so labels that nothing looks up by name need none. Unit labels and
    // the 2.5D rows pass nullptr here.
    return make<QLabel>(parent, name ? name : "", QString::fromUtf8(text));
}

// One row of a group: the field's label, the field and its unit, with its error below; at grid
// row `at_row` and from grid column `column` when given (two fields side by side), else below
// the rest.
NumberField number_row(QGroupBox* box, const char* label_name, const char* caption, const char* name,
                       const char* unit, int at_row = -1, int column = 0) {
    // Precondition: the box must come from grid_group, because only that builder gives a box a
    // QGridLayout. Boxes from group() or radio_group carry a vertical layout or none.
    auto* grid = static_cast<QGridLayout*>(box->layout());
    // Appending uses rowCount(), which is 1 on an empty grid. So on a fresh grid_group box the
    // first field lands at row 1, and row 0 stays free for a check box. Each call fills two rows
    // (field, then error), so the next appended field goes two rows lower. Example: in "Frez",
    // cb_usf takes row 0, Edit30 row 1 and its error row 2, and the next row is 3.
    const int row = at_row >= 0 ? at_row : grid->rowCount();
    grid->addWidget(label(box, label_name, caption), row, column);
    auto* edit = make<QLineEdit>(box, name);
    // All number fields share a 70-pixel width so the columns line up; ed_znrch narrows its own
    // afterwards.
    edit->setFixedWidth(70);
    grid->addWidget(edit, row, column + 1);
    // The unit takes column+2 only when one is given; with nullptr that cell stays empty, which
    // ed_znrch later uses for l_kodzn.
    if (unit) grid->addWidget(label(box, nullptr, unit), row, column + 2);
    // The field's error shows beside it, in this window.
    auto* error = make<QLabel>(box, (std::string(name) + "Error").c_str());
    error->setStyleSheet("QLabel { color: #b00000; }");
    error->setWordWrap(true);
    grid->addWidget(error, row + 1, column, 1, 3);
    error->hide();
    return {edit, error};
}

QCheckBox* check(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr) {
    // The hint is converted like the caption and handed to make as the fourth argument, the same
    // slot spe_proc uses for its hint.
    return make<QCheckBox>(parent, name, QString::fromUtf8(caption), QString::fromUtf8(hint));
}

RadioGroup radio_group(QWidget* parent, const char* name, const char* caption,
                       std::initializer_list<const char*> items) {
    // Items are pushed in initializer-list order, so a button's index in g.items is its position
    // in the list, e.g. "uśrednić" is index 1 of RG_sciezka.
    RadioGroup g{group(parent, name, caption), {}};
    // The box gets a QVBoxLayout, not a grid, so number_row must never be used on a radio group;
    // extra rows are added through this vertical layout instead (see the tool shape's angle row).
    auto* layout = new QVBoxLayout(g.box);
    layout->setContentsMargins(6, 2, 6, 2);
    for (const char* item : items) {
        // All buttons share g.box as parent, and Qt's auto-exclusive radio buttons act as one
        // group per parent. So exactly one item per group can be checked without a QButtonGroup.
        g.items.push_back(new QRadioButton(QString::fromUtf8(item), g.box));
        layout->addWidget(g.items.back());
    }
    return g;
}

// Tight margins and 2-pixel vertical spacing keep the tall groups short enough for the four-column
// window.
QGroupBox* grid_group(QWidget* parent, const char* name, const char* caption) {
    QGroupBox* box = group(parent, name, caption);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    return box;
}

// The small pictures beside the cutter and direction controls: a cutter path drawn in lines.
QToolButton* picture(QWidget* parent, const char* name, bool zig_zag) {
    // A 28×20 drawing. With zig_zag the stroke runs right, down and back left, the path that cuts
    // in both X directions. Otherwise it draws two parallel strokes, each with an arrowhead at
    // x=24, showing cutting in +X only.
    QPixmap pixmap(28, 20);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::darkBlue, 2));
    if (zig_zag) {
        p.drawLine(3, 5, 24, 5);
        p.drawLine(24, 5, 24, 14);
        p.drawLine(24, 14, 3, 14);
    } else {
        p.drawLine(3, 5, 24, 5);
        p.drawLine(3, 14, 24, 14);
        p.drawLine(19, 1, 24, 5);
        p.drawLine(19, 10, 24, 14);
    }
    // Painting must end before the pixmap is handed to the button as its icon.
    p.end();
    auto* button = make<QToolButton>(parent, name);
    button->setIcon(pixmap);
    button->setIconSize(pixmap.size());
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// Builds everything the window shows into c_ and finish_: a top row (language, default folders),
// four columns of groups, then the save/close row.
void TForm_ustaw::build() {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    c_.elang = make<QLineEdit>(this, "elang");
    // The language name is display-only; it changes only through Button1, which picks and loads a
    // language file.
    c_.elang->setReadOnly(true);
    c_.elang->setEnabled(false);
    c_.elang->setFixedWidth(90);
    top->addWidget(label(this, nullptr, "Language=Język=Sprache"));
    top->addWidget(c_.elang);
    c_.Button1 = make<QPushButton>(this, "Button1", QString::fromUtf8("Wybierz język (select language)"));
    top->addWidget(c_.Button1);
    top->addStretch(1);
    c_.SpeedButton1 = make<QToolButton>(this, "SpeedButton1", QString::fromUtf8("Katalogi domyślne"),
                                        QString::fromUtf8("Ustawia domyslne katalogi dla programu"));
    top->addWidget(c_.SpeedButton1);
    outer->addLayout(top);

    auto* columns = new QHBoxLayout;
    // Four columns, so the window fits a screen 768 pixels high.
    auto* left = new QVBoxLayout;
    auto* second = new QVBoxLayout;
    auto* third = new QVBoxLayout;
    auto* right = new QVBoxLayout;

    QGroupBox* cutter = grid_group(this, "GroupBox2", "Frez");
    c_.cb_usf = check(cutter, "cb_usf", "Czy uwzgl.średn.freza", "Czy uwzględniać średnicę freza ?");
    // Row 0 is left free by number_row (see rowCount above), so the check box sits above Edit30.
    static_cast<QGridLayout*>(cutter->layout())->addWidget(c_.cb_usf, 0, 0, 1, 3);
    c_.Edit30 = number_row(cutter, "Label29", "Średnica freza", "Edit30", "mm");
    {
        auto* grid = static_cast<QGridLayout*>(cutter->layout());
        // The row after Edit30's error row, here 3.
        const int row = grid->rowCount();
        // What the share does, since it reads like a stepover and is one only in the 2.5D relief.
        const QString share_hint = QString::fromUtf8(
            "Relief 3D: tylko w nagłówku i wierszu stanu (rzędy idą co średnicę freza). Relief 2.5D z "
            "uwzględnioną średnicą freza: część średnicy między rzędami. Odstęp rzędów wykończenia 3D "
            "ustawia polecenie „Finishing”.");
        QLabel* share = label(cutter, "Label10", "jakim % średnicy frezować ?");
        share->setToolTip(share_hint);
        grid->addWidget(share, row, 0);
        // The spin box carries the same hint as its label, so hovering either explains the share.
        c_.spe_proc = make<QSpinBox>(cutter, "spe_proc", {}, share_hint);
        // The share is a whole percent from 1 to 100. Stepping up from 1 goes 11, 21, … 91, and
        // then stops at 100.
        c_.spe_proc->setRange(1, 100);
        c_.spe_proc->setSingleStep(10);
        grid->addWidget(c_.spe_proc, row, 1);
        c_.RG_sciezka =
            radio_group(cutter, "RG_sciezka", "Z z wielu Y", {"najwyżej", "uśrednić", "najniżej"});
        grid->addWidget(c_.RG_sciezka.box, row + 1, 0, 1, 3);
        auto* pictures = new QHBoxLayout;
        // These four pictures, together with Image2 added later, make up zig_zag_pictures. That is
        // five zig-zag drawings that can be handled as one set.
        for (const char* name : {"Image1", "Image4", "Image5", "Image6"}) {
            c_.zig_zag_pictures.push_back(picture(cutter, name, true));
            pictures->addWidget(c_.zig_zag_pictures.back());
        }
        pictures->addStretch(1);
        grid->addLayout(pictures, row + 2, 0, 1, 3);
    }
    left->addWidget(cutter);

    // The cutter's shape, which the 3D relief keeps clear of the target surface, and the V angle.
    c_.GroupBoxToolShape =
        radio_group(this, "GroupBoxToolShape", "Kształt freza", {"brak", "płaski", "kulisty", "V"});
    // The shape box's layout is the QVBoxLayout made by radio_group, hence the cast when the angle
    // row is appended under the four buttons.
    QGroupBox* shape = c_.GroupBoxToolShape.box;
    {
        auto* angle_row = new QHBoxLayout;
        angle_row->addWidget(label(shape, "LabelToolAngle", "kąt V"));
        c_.EditToolAngle = make<QLineEdit>(shape, "EditToolAngle");
        c_.EditToolAngle->setFixedWidth(70);
        angle_row->addWidget(c_.EditToolAngle);
        angle_row->addWidget(label(shape, nullptr, "°"));
        angle_row->addStretch(1);
        static_cast<QVBoxLayout*>(shape->layout())->addLayout(angle_row);
    }
    second->addWidget(shape);

    // Three appended depth fields land at rows 1, 3 and 5, their errors at 2, 4 and 6.
    QGroupBox* depth = grid_group(this, "GroupBox5", "Głębokość");
    c_.Edit37 = number_row(depth, "Label35", "Wysokość Z przy G00", "Edit37", "mm");
    c_.Edit1 = number_row(depth, "Label6", "Głębokość Z minimalna", "Edit1", "mm");
    c_.Edit41 = number_row(depth, "Label38", "Głębokość Z maksymalna", "Edit41", "mm");
    left->addWidget(depth);

    QGroupBox* feed = grid_group(this, "GroupBox3", "Prędkość G01");
    c_.Edit40 = number_row(feed, "Label39", "Prędkość maksymalna F", "Edit40", "mm/min");
    c_.CheckBox2 = check(feed, "CheckBox2", "Uwzględnić głębokość", "Im głębiej tym wolniej");
    {
        // Below the feed's error row: a grid counts one row before it has any.
        auto* grid = static_cast<QGridLayout*>(feed->layout());
        // Edit40 sits at row 1 with its error at row 2, so rowCount() is 3. The check box takes
        // row 3, and Edit3 then follows at row 4.
        grid->addWidget(c_.CheckBox2, grid->rowCount(), 0, 1, 3);
    }
    c_.Edit3 = number_row(feed, "Label5", "Prędkość minimalna F", "Edit3", "mm/min");
    left->addWidget(feed);

    QGroupBox* passes = grid_group(this, "GroupBox4", "Ilość przebiegów");
    c_.CheckBox3 = check(passes, "CheckBox3", "Czy 1 przebieg");
    // Row 0 is free here too, so the single-pass check box tops the group.
    static_cast<QGridLayout*>(passes->layout())->addWidget(c_.CheckBox3, 0, 0, 1, 3);
    c_.Edit5 = number_row(passes, "Label12", "Max głębokość 1 przebiegu", "Edit5", "mm");
    c_.Edit5.edit->setToolTip(QString::fromUtf8("Głębokość ramki"));
    left->addWidget(passes);
    // Depths from the picture file's 16-bit samples, when it has them.
    c_.CheckBoxDepth16 = check(this, "CheckBoxDepth16", "16-bit depth");
    left->addWidget(c_.CheckBoxDepth16);
    left->addStretch(1);

    QGroupBox* two_half = grid_group(this, "GroupBox7", "2.5 D");
    // No label names and no units: the rows are told apart only by their captions.
    c_.Edit6 = number_row(two_half, nullptr, "Z >= 0", "Edit6", nullptr);
    c_.Edit7 = number_row(two_half, nullptr, "Z < 0", "Edit7", nullptr);
    second->addWidget(two_half);

    // A plain group with its own vertical layout, nesting the rg_znak radio group and the check
    // box under it.
    QGroupBox* decimal = group(this, "GroupBox6", "Poz.dzieś");
    auto* decimal_layout = new QVBoxLayout(decimal);
    c_.rg_znak = radio_group(decimal, "rg_znak", "Znak poz.dziesiętnej", {". (kropka)", ", (przecinek)"});
    decimal_layout->addWidget(c_.rg_znak.box);
    c_.cb_krpoi = check(decimal, "cb_krpoi", "znak po liczbie całk.");
    decimal_layout->addWidget(c_.cb_krpoi);
    second->addWidget(decimal);

    QGroupBox* cloud = grid_group(this, "gb_chm", "Chmura punktów");
    c_.ed_znrch = number_row(cloud, "labsephp", "Znak rozdzielający xyz", "ed_znrch", nullptr);
    // The xyz separator is a single character. The 30-pixel width overrides the 70 pixels
    // number_row set.
    c_.ed_znrch.edit->setMaxLength(1);
    c_.ed_znrch.edit->setFixedWidth(30);
    c_.l_kodzn = label(cloud, "l_kodzn", "???");
    c_.l_kodzn->setStyleSheet("QLabel { background: yellow; }");
    auto* cloud_grid = static_cast<QGridLayout*>(cloud->layout());
    // Beside the field, above the row its message takes.
    cloud_grid->addWidget(c_.l_kodzn, cloud_grid->rowCount() - 2, 2);
    second->addWidget(cloud);

    QGroupBox* frame = grid_group(this, "GroupBox1", "Ramka dookoła");
    c_.CheckBox1 = check(frame, "CheckBox1", "Czy dodać ramkę");
    static_cast<QGridLayout*>(frame->layout())->addWidget(c_.CheckBox1, 0, 0, 1, 3);
    c_.Edit4 = number_row(frame, "Label9", "Z Ramki (mm)", "Edit4", nullptr);
    c_.Edit4.edit->setToolTip(QString::fromUtf8("Głębokość ramki"));
    c_.Edit2 = number_row(frame, "Label8", "Odl.od obr.", "Edit2", nullptr);
    c_.Edit2.edit->setToolTip(QString::fromUtf8("Odległość ramki od obrazu"));
    third->addWidget(frame);

    c_.RadioGroup4 = radio_group(this, "RadioGroup4", "Rodzaj analizy",
                                 {"biały=minZ, czarny=maxZ", "jasność max=minZ, jasn.min=maxZ"});
    // The tooltip is set on the whole radio box, so it shows over either choice.
    c_.RadioGroup4.box->setToolTip(QString::fromUtf8("Ustawia rodzaj analizy pod wzgl. kolor/głębokość"));
    third->addWidget(c_.RadioGroup4.box);
    c_.RadioGroup2 = radio_group(this, "RadioGroup2", "Czy generować nr linii", {"Nie", "Tak"});
    third->addWidget(c_.RadioGroup2.box);

    // The machine's figures for the machining-time estimate; each field is named by its key.
    QGroupBox* machine = grid_group(this, "GroupBoxMachine", "Maszyna");
    // One entry per machine figure: label name, caption, field name (which is also the figure's
    // key), and unit.
    static constexpr struct {
        const char *label, *caption, *edit, *unit;
    } kMachineRows[] = {
        {"LabelMachineRateX", "Prędkość maks. X", "machine_rate_x", "mm/min"},
        {"LabelMachineRateY", "Prędkość maks. Y", "machine_rate_y", "mm/min"},
        {"LabelMachineRateZ", "Prędkość maks. Z", "machine_rate_z", "mm/min"},
        {"LabelMachineAccelX", "Przyspieszenie X", "machine_accel_x", "mm/s²"},
        {"LabelMachineAccelY", "Przyspieszenie Y", "machine_accel_y", "mm/s²"},
        {"LabelMachineAccelZ", "Przyspieszenie Z", "machine_accel_z", "mm/s²"},
        {"LabelMachineJunction", "Odchyłka na złączu", "machine_junction", "mm"},
        {"LabelMachineIdleDelay", "Opóźnienie bezczynności", "machine_idle_delay", "ms"},
        {"LabelMachineArcTolerance", "Tolerancja łuku", "machine_arc_tolerance", "mm"},
    };
    // Nine rows, stored in table order as key plus NumberField, so c_.machine[i] matches
    // kMachineRows[i].
    for (const auto& row : kMachineRows)
        c_.machine.push_back({row.edit, number_row(machine, row.label, row.caption, row.edit, row.unit)});
    auto* machine_grid = static_cast<QGridLayout*>(machine->layout());
    c_.ButtonLoadGrbl =
        make<QPushButton>(machine, "ButtonLoadGrbl", QString::fromUtf8("Wczytaj ustawienia GRBL…"));
    // The load button goes under the last error row, spanning the group's width.
    machine_grid->addWidget(c_.ButtonLoadGrbl, machine_grid->rowCount(), 0, 1, 3);
    third->addWidget(machine);
    // The roughing with a second cutter; each field is named by its key.
    QGroupBox* rough = grid_group(this, "GroupBoxRough", "Obróbka zgrubna");
    // Same layout as the machine table. Here rough_tool's unit is "", a non-null pointer, so
    // number_row still adds an (empty) unit label, unlike nullptr.
    static constexpr struct {
        const char *label, *caption, *edit, *unit;
    } kRoughRows[] = {
        {"LabelRoughTool", "Frez", "rough_tool", ""},
        {"LabelRoughStepdown", "Głębokość warstwy", "rough_stepdown", "mm"},
        {"LabelRoughStepover", "Odstęp rzędów", "rough_stepover", "mm, %"},
        {"LabelRoughLeave", "Naddatek", "rough_leave", "mm"},
        {"LabelRoughFeed", "Posuw", "rough_feed", "mm/min"},
        {"LabelRoughPlunge", "Posuw wgłębny", "rough_plunge", "mm/min"},
    };
    // Six roughing rows, stored in table order as key plus NumberField.
    for (const auto& row : kRoughRows)
        c_.rough.push_back({row.edit, number_row(rough, row.label, row.caption, row.edit, row.unit)});
    // Under the second column's short groups, so that the window still fits a small screen.
    second->addWidget(rough);
    second->addStretch(1);
    // Trailing stretches push each column's groups to the top instead of spreading them over the
    // height.
    third->addStretch(1);

    QGroupBox* direction = grid_group(this, "GroupBox8", "Kierunek frezowania");
    {
        auto* grid = static_cast<QGridLayout*>(direction->layout());
        // The two direction buttons share the direction box as parent, so checking one unchecks
        // the other.
        c_.rb_pl = make<QRadioButton>(direction, "rb_pl", "X+ and X-");
        c_.rb_p = make<QRadioButton>(direction, "rb_p", "X+");
        // Image2 (zig-zag) pairs with rb_pl, which cuts both ways. Image3 (arrows) pairs with
        // rb_p, which cuts +X only, and is the one picture kept apart from zig_zag_pictures.
        c_.zig_zag_pictures.push_back(picture(direction, "Image2", true));
        c_.Image3 = picture(direction, "Image3", false);
        grid->addWidget(c_.rb_pl, 0, 0);
        grid->addWidget(c_.zig_zag_pictures.back(), 0, 1);
        grid->addWidget(c_.rb_p, 1, 0);
        grid->addWidget(c_.Image3, 1, 1);
    }
    right->addWidget(direction);
    // memo points at the c_ member, so assigning *memo sets c_.Memo1 or c_.Memo2 directly.
    for (const auto& [box_name, memo, memo_name, caption] :
         {std::tuple{"GroupBox9", &c_.Memo1, "Memo1", "Start codes"},
          std::tuple{"GroupBox10", &c_.Memo2, "Memo2", "End codes"}}) {
        QGroupBox* box = group(this, box_name, caption);
        auto* layout = new QVBoxLayout(box);
        *memo = make<QPlainTextEdit>(box, memo_name);
        (*memo)->setMinimumHeight(70);
        layout->addWidget(*memo);
        right->addWidget(box);
    }
    c_.CheckBox4 = check(this, "CheckBox4", "Auto review 3D", "Auto Review");
    right->addWidget(c_.CheckBox4);
    // Beside "Auto review 3D": the review also simulates the carved surface.
    c_.CheckBoxSimAuto = check(this, "CheckBoxSimAuto", "Auto review 3D also simulates");
    right->addWidget(c_.CheckBoxSimAuto);
    // finish_ is kept as a member, apart from c_, and is built from the job's parameters and
    // decimal separator.
    finish_ = new FinishGroup(this, job_.params, job_.regional.decimal_separator);
    right->addWidget(finish_);
    c_.CheckBox5 = check(this, "CheckBox5", "Review the progress", "Review work");
    right->addWidget(c_.CheckBox5);
    QGroupBox* plotter = grid_group(this, "GroupBox11", "Conversion of plotter unit ");
    // An empty caption and no label name: the group's title alone describes the field.
    c_.Edit8 = number_row(plotter, nullptr, "", "Edit8", nullptr);
    right->addWidget(plotter);
    right->addStretch(1);

    columns->addLayout(left);
    columns->addLayout(second);
    columns->addLayout(third);
    columns->addLayout(right);
    // Stretch factor 1 gives the columns any extra height, while the top and button rows keep
    // their natural size.
    outer->addLayout(columns, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    c_.BitBtn2 = make<QPushButton>(this, "BitBtn2", QString::fromUtf8("Zapisz i zamknij"));
    // As the default button of a QDialog, "Zapisz i zamknij" is pressed by Enter.
    c_.BitBtn2->setDefault(true);
    c_.BitBtn1 = make<QPushButton>(this, "BitBtn1", QString::fromUtf8("Zamknij"));
    bottom->addWidget(c_.BitBtn2);
    bottom->addWidget(c_.BitBtn1);
    outer->addLayout(bottom);
}

}  // namespace velkaro::app
