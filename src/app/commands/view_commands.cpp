// The zoom tool images: 1:1, zoom in and out, MAX and OPT with its hover mark.
#include <QEvent>
#include <QPainter>
#include <QToolButton>

#include "app/main_window.h"
#include "app/tool_icons.h"
#include "core/picture/zoom.h"

namespace velkaro::app {

namespace {

// The OPT tool marks the mouse's presence with a small square at its top left corner: red on
// entering, white on leaving.
class HoverMark : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (button && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
            QPixmap pixmap = button->icon().pixmap(button->iconSize());
            QPainter p(&pixmap);
            p.setPen(event->type() == QEvent::Enter ? Qt::red : Qt::white);
            p.drawRect(0, 0, 2, 2);
            p.end();
            button->setIcon(pixmap);
        }
        return false;
    }
};

// A zoom command on a loaded picture: the view takes the job's new size, stretched or at 1:1.
void zoom(TForm1& w, void (*command)(Job&, UiPort&), bool stretched) {
    if (w.job().picture.obraz.empty()) return;
    command(w.job(), w.ui());
    w.show_view(stretched);
}

}  // namespace

void connect_view_commands(TForm1& w) {
    w.wire(w.controls().Image6, [&w] { zoom(w, skala11, false); });
    w.wire(w.controls().Image4, [&w] {
        zoom(
            w, [](Job& j, UiPort& ui) { zmien_o_polowe(j, ui, true); }, true);
    });
    w.wire(w.controls().Image5, [&w] {
        zoom(
            w, [](Job& j, UiPort& ui) { zmien_o_polowe(j, ui, false); }, true);
    });
    w.wire(w.controls().Image7, [&w] { zoom(w, maxymalizuj, true); });
    w.wire(w.controls().Image8, [&w] { zoom(w, optymalizuj, true); });
    QToolButton* opt = w.controls().Image8;
    opt->installEventFilter(new HoverMark(opt));
}

}  // namespace velkaro::app
