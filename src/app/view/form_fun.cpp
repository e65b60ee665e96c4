// TForm_fun: each button reads its fields and runs one toolpath transform as a job command, with
// its progress on the 3D window's gauge.
#include "app/view/form_fun.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/main_window.h"
#include "app/view/form_3d.h"
#include "app/view/gauge_port.h"
#include "app/widgets.h"
#include "core/preview/transforms.h"

namespace velkaro::app {

namespace {

// Puts the caption in grid row `row * 2` and the field in `row * 2 + 1`, both in `column`. Logical
// row 0 therefore uses grid rows 0 and 1, and row 1 uses rows 2 and 3. This is why the constructor
// places the move and scale buttons on grid rows 1 and 3, level with their fields.
QLineEdit* labeled(QWidget* parent, QGridLayout* grid, int row, int column, const char* name,
                   const char* label, const char* text) {
    auto* edit = make<QLineEdit>(parent, name, text);
    // Wide enough for a coordinate such as -1234.567 at the window's smallest size.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("-1234.567") + 12);
    auto* caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    grid->addWidget(caption, row * 2, column);
    grid->addWidget(edit, row * 2 + 1, column);
    return edit;
}

// The field's raw text goes to the transforms unparsed; reading the number and handling bad input
// happen there.
std::string text_of(const QLineEdit* e) {
    return e->text().toStdString();
}

}  // namespace

// With no parent and `Qt::Tool`, the form is a separate tool window, not a child of the main
// window.
TForm_fun::TForm_fun(TForm1& main) : QWidget(nullptr, Qt::Tool), main_(main) {
    setObjectName("TForm_fun");
    setWindowTitle("Function");
    resize(343, 175);
    auto* grid = new QGridLayout(this);
    c_.BitBtn1 = make<QPushButton>(this, "BitBtn1", "Move CNC to");
    grid->addWidget(c_.BitBtn1, 1, 0);
    c_.LabeledEdit1 = labeled(this, grid, 0, 1, "LabeledEdit1", "X", "0");
    c_.LabeledEdit2 = labeled(this, grid, 0, 2, "LabeledEdit2", "Y", "0");
    c_.LabeledEdit3 = labeled(this, grid, 0, 3, "LabeledEdit3", "Z", "0");
    c_.BitBtn2 = make<QPushButton>(this, "BitBtn2", "Scale CNC to ");
    grid->addWidget(c_.BitBtn2, 3, 0);
    c_.LabeledEdit4 = labeled(this, grid, 1, 1, "LabeledEdit4", "X", "1");
    c_.LabeledEdit5 = labeled(this, grid, 1, 2, "LabeledEdit5", "Y", "1");
    c_.LabeledEdit6 = labeled(this, grid, 1, 3, "LabeledEdit6", "Z", "1");
    c_.BitBtn5 = make<QPushButton>(this, "BitBtn5", "Wyśrodkuj", "Środek obiektu do 0,0");
    grid->addWidget(c_.BitBtn5, 4, 0);
    c_.BitBtn3 = make<QPushButton>(this, "BitBtn3", "Invert Y");
    c_.BitBtn4 = make<QPushButton>(this, "BitBtn4", "Invert X");
    grid->addWidget(c_.BitBtn3, 5, 0);
    grid->addWidget(c_.BitBtn4, 5, 1);
    // Each connection has `this` as its context, so it ends when the form is destroyed and the
    // lambda never outlives it.
    connect(c_.BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(c_.BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(c_.BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(c_.BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(c_.BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
}

// Every handler runs its work through `run_command`, calls `note_transform` before changing the
// toolpath, and sends progress through a `GaugePort`. That port drives the 3D window's `Gauge1`
// and passes everything else to the main window's port.
void TForm_fun::BitBtn1Click() {
    main_.run_command([this] {
        main_.form_3d().note_transform();
        GaugePort port(main_.ui(), main_.form_3d().controls().Gauge1);
        move_cnc_fields(main_.job().geometry, port, text_of(c_.LabeledEdit1), text_of(c_.LabeledEdit2),
                        text_of(c_.LabeledEdit3));
    });
}

// The scale fields start at "1", so pressing the button without editing them passes 1 for each
// axis.
void TForm_fun::BitBtn2Click() {
    main_.run_command([this] {
        main_.form_3d().note_transform();
        GaugePort port(main_.ui(), main_.form_3d().controls().Gauge1);
        scale_cnc_fields(main_.job().geometry, port, text_of(c_.LabeledEdit4), text_of(c_.LabeledEdit5),
                         text_of(c_.LabeledEdit6));
    });
}

// Takes no fields: `odwr_pion` is called on the geometry with only the gauge port.
void TForm_fun::BitBtn3Click() {
    main_.run_command([this] {
        main_.form_3d().note_transform();
        GaugePort port(main_.ui(), main_.form_3d().controls().Gauge1);
        odwr_pion(main_.job().geometry, port);
    });
}

void TForm_fun::BitBtn4Click() {
    main_.run_command([this] {
        main_.form_3d().note_transform();
        GaugePort port(main_.ui(), main_.form_3d().controls().Gauge1);
        odwr_poziom(main_.job().geometry, port);
    });
}

// Builds no gauge port. `wysrodkuj` formats its result with the job's regional decimal separator,
// and the X and Y texts go into the move fields. A following "Move CNC to" then uses them, with
// the Z field left as it was.
void TForm_fun::BitBtn5Click() {
    main_.run_command([this] {
        main_.form_3d().note_transform();
        const CentreFields f = wysrodkuj(main_.job().geometry, main_.job().regional.decimal_separator);
        c_.LabeledEdit1->setText(QString::fromStdString(f.x));
        c_.LabeledEdit2->setText(QString::fromStdString(f.y));
    });
}

}  // namespace velkaro::app
