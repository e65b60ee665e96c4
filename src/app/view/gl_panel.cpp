// GlPanel: forwards the panel's GL start, frames and mouse events to its owner.
#include "app/view/gl_panel.h"

#include <QMouseEvent>

namespace velkaro::app {

namespace {

// Any button other than right or middle, including extra buttons, is reported as left.
MouseButton button_of(Qt::MouseButton b) {
    if (b == Qt::RightButton) return MouseButton::right;
    if (b == Qt::MiddleButton) return MouseButton::middle;
    return MouseButton::left;
}

}  // namespace

GlPanel::GlPanel(QWidget* parent, PanelOwner& owner) : QOpenGLWidget(parent), owner_(owner) {
    setObjectName("Panel1");
    // Without tracking, Qt sends move events only while a button is held, so the owner sees moves
    // only as drags.
    setMouseTracking(false);
}

// Qt calls this once the context exists and is current, so the owner can set up its GL state here.
void GlPanel::initializeGL() {
    owner_.gl_ready();
}

void GlPanel::paintGL() {
    owner_.paint_frame();
}

void GlPanel::mousePressEvent(QMouseEvent* e) {
    // The event position is fractional; `toPoint` rounds it to whole pixels.
    const QPoint at = e->position().toPoint();
    owner_.panel_mouse_down(button_of(e->button()), at.x(), at.y());
}

void GlPanel::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // Of all the modifiers, only Shift reaches the owner.
    owner_.panel_mouse_move(e->modifiers() & Qt::ShiftModifier, at.x(), at.y());
}

// Which button was released is not passed on.
void GlPanel::mouseReleaseEvent(QMouseEvent*) {
    owner_.panel_mouse_up();
}

void GlPanel::leaveEvent(QEvent*) {
    owner_.panel_mouse_leave();
}

}  // namespace velkaro::app
