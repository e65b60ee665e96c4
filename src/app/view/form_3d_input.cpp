// TForm_3d's input: the mouse on the panel, the wheel, keys, the slider and the camera buttons,
// each doing nothing while a job command runs.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QWheelEvent>

#include "app/main_window.h"
#include "app/view/form_3d.h"
#include "app/view/virtual_keys.h"

namespace velkaro::app {

namespace {
constexpr int kWheelRestMs = 200;  // the wheel counts as stopped after this pause
}  // namespace

void TForm_3d::pokaz_ustaw_3d() {
    const StatusTexts t =
        velkaro::pokaz_ustaw_3d(camera_, main_.job().geometry, main_.job().regional.decimal_separator);
    c_.Edit1->setText(QString::fromStdString(t.edit1));
    c_.Edit2->setText(QString::fromStdString(t.edit2));
}

void TForm_3d::camera_changed() {
    pokaz_ustaw_3d();
    c_.CheckBox1->setChecked(false);
    request_frame();
}

void TForm_3d::panel_mouse_down(MouseButton b, int x, int y) {
    if (!idle()) return;
    mouse_down(camera_, b, x, y);
    if (b == MouseButton::right) setCursor(Qt::PointingHandCursor);
    if (b == MouseButton::middle) setCursor(Qt::ArrowCursor);
    paused_by_error_ = false;
}

void TForm_3d::panel_mouse_move(bool shift, int x, int y) {
    if (idle() && mouse_move(camera_, main_.job().geometry, shift, x, y)) request_frame();
}

void TForm_3d::panel_mouse_up() {
    if (!idle()) return;
    unsetCursor();
    mouse_up(camera_);
    pokaz_ustaw_3d();
    request_frame();  // the still frame shows every point again
}

void TForm_3d::panel_mouse_leave() {
    if (!idle()) return;
    if (camera_.stanwcisn) request_frame();
    mouse_up(camera_);
}

void TForm_3d::wheelEvent(QWheelEvent* e) {
    const int notches = e->angleDelta().y() / 120;
    if (notches == 0 || !idle()) return;
    mouse_wheel(main_.job().geometry, notches, e->modifiers() & Qt::ShiftModifier);
    pokaz_ustaw_3d();
    // Frames are thinned while the wheel turns, as while dragging; the full one follows its rest.
    wheel_timer_.start(kWheelRestMs);
    request_frame();
}

void TForm_3d::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) close();
    if (const int code = virtual_key(e->key())) c_.Edit2->setText(QString::number(code));
    if (!e->text().isEmpty()) c_.Edit2->setText("Press=" + QString::number(e->text().at(0).unicode()));
}

void TForm_3d::keyReleaseEvent(QKeyEvent* e) {
    if (const int code = virtual_key(e->key())) c_.Edit2->setText(QString::number(code));
}

bool TForm_3d::eventFilter(QObject* watched, QEvent* e) {
    if (watched != c_.TrackBar1) return QWidget::eventFilter(watched, e);
    // The slider's keys are its own: their release does not reach the window, so the slider's
    // text keeps the position an arrow key moved it to.
    if (e->type() == QEvent::KeyRelease) return true;
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (!idle()) return true;
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).unicode() < 128) {
            TrackBar1KeyPress(static_cast<char>(text.at(0).unicode()));
            // Space would otherwise also step the slider.
            if (text == " ") return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TForm_3d::TrackBar1Change(int position) {
    if (syncing_) return;
    TrackbarState& t = main_.job().geometry.trackbar;
    // While a command runs the slider stays where the job has it.
    if (!idle()) {
        syncing_ = true;
        c_.TrackBar1->setValue(t.position);
        syncing_ = false;
        return;
    }
    set_position(t, position);
    c_.Edit2->setText(QString::number(t.position));
    show_time();
    request_frame();
}

void TForm_3d::TrackBar1KeyPress(char key) {
    TrackbarState& t = main_.job().geometry.trackbar;
    c_.Edit2->setText(QString::number(static_cast<unsigned char>(key)));
    if (slider_key(t, key)) c_.Edit1->setText(QString::fromStdString(range_text(t)));
    request_frame();
}

void TForm_3d::SpeedButton1Click() {
    if (!idle()) return;
    wyprostuj_uklad(camera_, main_.job().geometry);
    camera_changed();
}

void TForm_3d::SpeedButtonFitClick() {
    if (!idle()) return;
    fit_view(camera_, main_.job().geometry);
    camera_changed();
}

void TForm_3d::SpeedButton4Click() {
    if (!idle()) return;
    skos(camera_);
    camera_changed();
}

void TForm_3d::SpeedButton2Click() {
    if (!idle()) return;
    TrackbarState& t = main_.job().geometry.trackbar;
    s1(t);
    c_.Edit1->setText(QString::fromStdString(range_text(t)));
    request_frame();
}

void TForm_3d::SpeedButton3Click() {
    if (!idle()) return;
    TrackbarState& t = main_.job().geometry.trackbar;
    s2(t);
    c_.Edit1->setText(QString::fromStdString(range_text(t)));
    request_frame();
}

}  // namespace velkaro::app
