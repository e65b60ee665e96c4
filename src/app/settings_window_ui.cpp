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

#include "app/settings_window.h"
#include "app/widgets.h"

namespace velkaro::app {

namespace {

QGroupBox* group(QWidget* parent, const char* name, const char* caption) {
    return make<QGroupBox>(parent, name, QString::fromUtf8(caption));
}

QLabel* label(QWidget* parent, const char* name, const char* text) {
    return make<QLabel>(parent, name ? name : "", QString::fromUtf8(text));
}

// One row of a group: the field's label, the field and its unit.
QLineEdit* number_row(QGroupBox* box, const char* label_name, const char* caption, const char* name,
                      const char* unit) {
    auto* grid = static_cast<QGridLayout*>(box->layout());
    const int row = grid->rowCount();
    grid->addWidget(label(box, label_name, caption), row, 0);
    auto* edit = make<QLineEdit>(box, name);
    edit->setFixedWidth(70);
    grid->addWidget(edit, row, 1);
    if (unit) grid->addWidget(label(box, nullptr, unit), row, 2);
    // The field's error shows beside it, in this window.
    auto* error = make<QLabel>(box, (std::string(name) + "Error").c_str());
    error->setStyleSheet("QLabel { color: #b00000; }");
    error->setWordWrap(true);
    grid->addWidget(error, row + 1, 0, 1, 3);
    error->hide();
    return edit;
}

QCheckBox* check(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr) {
    return make<QCheckBox>(parent, name, QString::fromUtf8(caption), QString::fromUtf8(hint));
}

QGroupBox* radio_group(QWidget* parent, const char* name, const char* caption,
                       std::initializer_list<const char*> items) {
    QGroupBox* box = group(parent, name, caption);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    for (const char* item : items) layout->addWidget(new QRadioButton(QString::fromUtf8(item), box));
    return box;
}

QGroupBox* grid_group(QWidget* parent, const char* name, const char* caption) {
    QGroupBox* box = group(parent, name, caption);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    return box;
}

// The small pictures beside the cutter and direction controls: a cutter path drawn in lines.
QToolButton* picture(QWidget* parent, const char* name, bool zig_zag) {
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
    p.end();
    auto* button = make<QToolButton>(parent, name);
    button->setIcon(pixmap);
    button->setIconSize(pixmap.size());
    button->setAutoRaise(true);
    return button;
}

}  // namespace

void TForm_ustaw::build() {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* elang = make<QLineEdit>(this, "elang");
    elang->setReadOnly(true);
    elang->setEnabled(false);
    elang->setFixedWidth(90);
    top->addWidget(label(this, nullptr, "Language=Język=Sprache"));
    top->addWidget(elang);
    auto* language = make<QPushButton>(this, "Button1", QString::fromUtf8("Wybierz język (select language)"));
    top->addWidget(language);
    top->addStretch(1);
    auto* folders = make<QToolButton>(this, "SpeedButton1", QString::fromUtf8("Katalogi domyślne"),
                                      QString::fromUtf8("Ustawia domyslne katalogi dla programu"));
    top->addWidget(folders);
    outer->addLayout(top);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;

    QGroupBox* cutter = grid_group(this, "GroupBox2", "Frez");
    static_cast<QGridLayout*>(cutter->layout())
        ->addWidget(check(cutter, "cb_usf", "Czy uwzgl.średn.freza", "Czy uwzględniać średnicę freza ?"), 0,
                    0, 1, 3);
    number_row(cutter, "Label29", "Średnica freza", "Edit30", "mm");
    {
        auto* grid = static_cast<QGridLayout*>(cutter->layout());
        const int row = grid->rowCount();
        grid->addWidget(label(cutter, "Label10", "jakim % średnicy frezować ?"), row, 0);
        auto* spin = make<QSpinBox>(cutter, "spe_proc");
        spin->setRange(1, 100);
        spin->setSingleStep(10);
        grid->addWidget(spin, row, 1);
        grid->addWidget(
            radio_group(cutter, "RG_sciezka", "Z z wielu Y", {"najwyżej", "uśrednić", "najniżej"}), row + 1,
            0, 1, 3);
        auto* pictures = new QHBoxLayout;
        for (const char* name : {"Image1", "Image4", "Image5", "Image6"})
            pictures->addWidget(picture(cutter, name, true));
        pictures->addStretch(1);
        grid->addLayout(pictures, row + 2, 0, 1, 3);
    }
    left->addWidget(cutter);

    // The cutter's shape, which the 3D relief keeps clear of the target surface, and the V angle.
    QGroupBox* shape =
        radio_group(this, "GroupBoxToolShape", "Kształt freza", {"brak", "płaski", "kulisty", "V"});
    {
        auto* angle_row = new QHBoxLayout;
        angle_row->addWidget(label(shape, "LabelToolAngle", "kąt V"));
        auto* angle = make<QLineEdit>(shape, "EditToolAngle");
        angle->setFixedWidth(70);
        angle_row->addWidget(angle);
        angle_row->addWidget(label(shape, nullptr, "°"));
        angle_row->addStretch(1);
        static_cast<QVBoxLayout*>(shape->layout())->addLayout(angle_row);
    }
    left->addWidget(shape);

    QGroupBox* depth = grid_group(this, "GroupBox5", "Głębokość");
    number_row(depth, "Label35", "Wysokość Z przy G00", "Edit37", "mm");
    number_row(depth, "Label6", "Głębokość Z minimalna", "Edit1", "mm");
    number_row(depth, "Label38", "Głębokość Z maksymalna", "Edit41", "mm");
    left->addWidget(depth);

    QGroupBox* feed = grid_group(this, "GroupBox3", "Prędkość G01");
    number_row(feed, "Label39", "Prędkość maksymalna F", "Edit40", "mm/min");
    static_cast<QGridLayout*>(feed->layout())
        ->addWidget(check(feed, "CheckBox2", "Uwzględnić głębokość", "Im głębiej tym wolniej"), 2, 0, 1, 3);
    number_row(feed, "Label5", "Prędkość minimalna F", "Edit3", "mm/min");
    left->addWidget(feed);

    QGroupBox* passes = grid_group(this, "GroupBox4", "Ilość przebiegów");
    static_cast<QGridLayout*>(passes->layout())
        ->addWidget(check(passes, "CheckBox3", "Czy 1 przebieg"), 0, 0, 1, 3);
    number_row(passes, "Label12", "Max głębokość 1 przebiegu", "Edit5", "mm")
        ->setToolTip(QString::fromUtf8("Głębokość ramki"));
    left->addWidget(passes);
    left->addStretch(1);

    QGroupBox* two_half = grid_group(this, "GroupBox7", "2.5 D");
    number_row(two_half, nullptr, "Z >= 0", "Edit6", nullptr);
    number_row(two_half, nullptr, "Z < 0", "Edit7", nullptr);
    middle->addWidget(two_half);

    QGroupBox* decimal = group(this, "GroupBox6", "Poz.dzieś");
    auto* decimal_layout = new QVBoxLayout(decimal);
    decimal_layout->addWidget(
        radio_group(decimal, "rg_znak", "Znak poz.dziesiętnej", {". (kropka)", ", (przecinek)"}));
    decimal_layout->addWidget(check(decimal, "cb_krpoi", "znak po liczbie całk."));
    middle->addWidget(decimal);

    QGroupBox* cloud = grid_group(this, "gb_chm", "Chmura punktów");
    QLineEdit* separator = number_row(cloud, "labsephp", "Znak rozdzielający xyz", "ed_znrch", nullptr);
    separator->setMaxLength(1);
    separator->setFixedWidth(30);
    auto* code = label(cloud, "l_kodzn", "???");
    code->setStyleSheet("QLabel { background: yellow; }");
    auto* cloud_grid = static_cast<QGridLayout*>(cloud->layout());
    cloud_grid->addWidget(code, cloud_grid->rowCount() - 1, 2);
    middle->addWidget(cloud);

    QGroupBox* frame = grid_group(this, "GroupBox1", "Ramka dookoła");
    static_cast<QGridLayout*>(frame->layout())
        ->addWidget(check(frame, "CheckBox1", "Czy dodać ramkę"), 0, 0, 1, 3);
    number_row(frame, "Label9", "Z Ramki (mm)", "Edit4", nullptr)
        ->setToolTip(QString::fromUtf8("Głębokość ramki"));
    number_row(frame, "Label8", "Odl.od obr.", "Edit2", nullptr)
        ->setToolTip(QString::fromUtf8("Odległość ramki od obrazu"));
    middle->addWidget(frame);

    QGroupBox* analysis = radio_group(this, "RadioGroup4", "Rodzaj analizy",
                                      {"biały=minZ, czarny=maxZ", "jasność max=minZ, jasn.min=maxZ"});
    analysis->setToolTip(QString::fromUtf8("Ustawia rodzaj analizy pod wzgl. kolor/głębokość"));
    middle->addWidget(analysis);
    middle->addWidget(radio_group(this, "RadioGroup2", "Czy generować nr linii", {"Nie", "Tak"}));

    // The machine's figures for the machining-time estimate; each field is named by its key.
    QGroupBox* machine = grid_group(this, "GroupBoxMachine", "Maszyna");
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
    };
    for (const auto& row : kMachineRows) number_row(machine, row.label, row.caption, row.edit, row.unit);
    auto* machine_grid = static_cast<QGridLayout*>(machine->layout());
    machine_grid->addWidget(
        make<QPushButton>(machine, "ButtonLoadGrbl", QString::fromUtf8("Wczytaj ustawienia GRBL…")),
        machine_grid->rowCount(), 0, 1, 3);
    middle->addWidget(machine);
    middle->addStretch(1);

    QGroupBox* direction = grid_group(this, "GroupBox8", "Kierunek frezowania");
    {
        auto* grid = static_cast<QGridLayout*>(direction->layout());
        auto* both = make<QRadioButton>(direction, "rb_pl", "X+ and X-");
        auto* plus = make<QRadioButton>(direction, "rb_p", "X+");
        grid->addWidget(both, 0, 0);
        grid->addWidget(picture(direction, "Image2", true), 0, 1);
        grid->addWidget(plus, 1, 0);
        grid->addWidget(picture(direction, "Image3", false), 1, 1);
    }
    right->addWidget(direction);
    for (const auto& [box_name, memo_name, caption] :
         {std::tuple{"GroupBox9", "Memo1", "Start codes"}, std::tuple{"GroupBox10", "Memo2", "End codes"}}) {
        QGroupBox* box = group(this, box_name, caption);
        auto* layout = new QVBoxLayout(box);
        auto* memo = make<QPlainTextEdit>(box, memo_name);
        memo->setMinimumHeight(70);
        layout->addWidget(memo);
        right->addWidget(box);
    }
    right->addWidget(check(this, "CheckBox4", "Auto review 3D", "Auto Review"));
    right->addWidget(check(this, "CheckBox5", "Review the progress", "Review work"));
    QGroupBox* plotter = grid_group(this, "GroupBox11", "Conversion of plotter unit ");
    number_row(plotter, nullptr, "", "Edit8", nullptr);
    right->addWidget(plotter);
    right->addStretch(1);

    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
    outer->addLayout(columns, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* save = new QPushButton(QString::fromUtf8("Zapisz i zamknij"), this);
    save->setObjectName("BitBtn2");
    save->setDefault(true);
    auto* close = new QPushButton(QString::fromUtf8("Zamknij"), this);
    close->setObjectName("BitBtn1");
    bottom->addWidget(save);
    bottom->addWidget(close);
    outer->addLayout(bottom);
}

}  // namespace velkaro::app
