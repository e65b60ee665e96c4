// GlPanel, the 3D window's drawing surface `Panel1`: hands its context's start, its frames and
// the mouse to the window.
#pragma once

#include <QOpenGLWidget>

#include "core/preview/camera.h"

namespace velkaro::app {

/// What the panel reports; the 3D window implements it.
class PanelOwner {
  public:
    virtual ~PanelOwner() = default;
    virtual void gl_ready() = 0;
    virtual void paint_frame() = 0;
    virtual void panel_mouse_down(MouseButton b, int x, int y) = 0;
    virtual void panel_mouse_move(bool shift, int x, int y) = 0;
    virtual void panel_mouse_up() = 0;
    virtual void panel_mouse_leave() = 0;
};

class GlPanel : public QOpenGLWidget {
    Q_OBJECT
  public:
    GlPanel(QWidget* parent, PanelOwner& owner);

  protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    PanelOwner& owner_;
};

}  // namespace velkaro::app
