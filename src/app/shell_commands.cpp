// The main window's own commands: mm/1pxl field, "3D preview", "?", the file menu's enabling, exit.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "app/main_window.h"
#include "core/model/toolpath_ops.h"
#include "core/settings/pxl2mm.h"

namespace velkaro::app {

void TForm1::connect_shell() {
    // Edit39 is re-evaluated on every keystroke, through Edit39Change.
    connect(c_.Edit39, &QLineEdit::textChanged, this, [this] { Edit39Change(); });
    c_.Edit39->installEventFilter(this);
    connect(c_.Plik1, &QMenu::aboutToShow, this, [this] { Plik1Click(); });
    wire(c_.SpeedButton2, [this] { SpeedButton2Click(); });
    wire(c_.SpeedButton1, [this] { SpeedButton1Click(); });
    // The 3D preview button starts disabled; this method never enables it.
    c_.SpeedButton1->setEnabled(false);
    // The menu's exit item and the Image12 picture both close through zamknij.
    on_click(c_.Koniec1, [this] { zamknij(); });
    on_click(c_.Image12, [this] { zamknij(); });
}

void TForm1::Edit39Change() {
    show_pxl2mm(pixel_size_typed(job_, *port_, c_.Edit39->text().toStdString()));
}

void TForm1::Edit39Exit() {
    show_pxl2mm(pixel_size_left(job_, *port_, c_.Edit39->text().toStdString()));
}

// Three independent updates. The colour changes only when check is not none (white for a number,
// red otherwise). The mm sizes are written only when rozmiar is set. The text is replaced only
// when tekst holds a value, and that replacement emits textChanged, so Edit39Change runs again on
// the new text.
void TForm1::show_pxl2mm(const Pxl2mmWynik& result) {
    if (result.check != Pxl2mmWynik::Check::none)
        c_.Edit39->setStyleSheet(result.check == Pxl2mmWynik::Check::number
                                     ? "QLineEdit { background: white; }"
                                     : "QLineEdit { background: #ff6060; }");
    if (result.rozmiar) {
        c_.Edit52->setText(QString::fromStdString(result.x_mm));
        c_.Edit53->setText(QString::fromStdString(result.y_mm));
    }
    if (result.tekst) c_.Edit39->setText(QString::fromStdString(*result.tekst));
}

// With toolpath data in tabl_cnc, the 3D track bar is set from the geometry and the layer view
// turns off. With none, the layer view turns on. show_3d runs in both cases.
void TForm1::SpeedButton1Click() {
    Geometry& g = job_.geometry;
    if (!g.tabl_cnc.empty()) {
        ustaw_trackbar3d(g);
        g.p3d_layer = false;
    } else {
        g.p3d_layer = true;
    }
    show_3d();
}

void TForm1::SpeedButton2Click() {
    // The same bounds text goes to both kom and e_opis.
    const std::string text = bounds_button_text(job_.geometry, job_.regional.decimal_separator);
    port_->kom(text);
    port_->e_opis(text);
}

void TForm1::Plik1Click() {
    // This runs each time the file menu is about to open, so enabling always reflects the current
    // data. The save items need both their action built and something to save (toolpath rows, or a
    // picture with width > 0).
    c_.SaveCNC1->setEnabled(is_built(c_.SaveCNC1) && !job_.geometry.tabl_cnc.empty());
    c_.Zapiszbmp1->setEnabled(is_built(c_.Zapiszbmp1) && job_.picture.obraz.width() > 0);
}

}  // namespace velkaro::app
