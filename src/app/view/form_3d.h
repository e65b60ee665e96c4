// TForm_3d, the 3D window: an OpenGL panel that forwards input to the camera and slider rules,
// and the strip of boxes, buttons and the range slider below it. Frames are drawn only when
// something they show changed, at most 60 a second, never while hidden or while a job command runs.
#pragma once

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "app/view/gl_renderer.h"
#include "app/view/gl_start.h"
#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/preview/camera.h"
#include "core/preview/frame_rate.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QSlider;
class QSpinBox;
class QToolButton;
class QPushButton;

namespace velkaro::app {

class TForm1;
class TForm_3d;

/// The drawing surface `Panel1`.
class GlPanel : public QOpenGLWidget {
    Q_OBJECT
  public:
    explicit GlPanel(TForm_3d& owner);

  protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    TForm_3d& owner_;
};

/// What a frame shows apart from the tables' contents; a change asks for a frame.
struct ViewKey {
    TableRevisions rev;
    std::size_t cnc_points = 0;
    double skalag = 0;
    pktstl przesun, pmax;
    TrackbarState trackbar;
    bool light = false, bmp = false, p3d = false, cnc = false, fog = true;
    int width = 0, height = 0;
    double coile = 0;
    bool operator==(const ViewKey&) const;
};

class TForm_3d : public QWidget {
    Q_OBJECT
  public:
    explicit TForm_3d(TForm1& main);
    ~TForm_3d() override;

    /// The controls by designer name.
    struct Controls {
        GlPanel* Panel1 = nullptr;
        QCheckBox *CheckBox2 = nullptr, *CheckBox5 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr;
        QCheckBox *cbv = nullptr, *CheckBox1 = nullptr;
        QProgressBar* Gauge1 = nullptr;
        QToolButton *SpeedButton1 = nullptr, *SpeedButton4 = nullptr, *SpeedButton7 = nullptr;
        QSpinBox* SpinPlayStep = nullptr;
        QSlider* TrackBar1 = nullptr;
        QToolButton *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
        QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
        QToolButton *SpeedButton6 = nullptr, *SpeedButton9 = nullptr, *SpeedButton5 = nullptr;
        QPushButton* BitBtn1 = nullptr;
    };
    const Controls& controls() const { return c_; }
    Camera& camera() { return camera_; }
    GlRenderer& renderer() { return renderer_; }

    /// Shows the window (boxes and slider taken from the job) and asks for a frame.
    void show_window();
    /// Takes what commands changed: boxes, slider, the bounds texts after a new scale.
    void sync_from_job();
    /// Asks for a frame, drawn within the 60-a-second limit unless hidden or a command runs.
    void request_frame();
    /// Frames drawn since the window was created.
    long frames_drawn() const { return frames_drawn_; }
    bool playing() const { return playing_; }
    /// Stops playback, if any.
    void stop_play() { playing_ = false; }

    /// Event handlers of the window's controls.
    void SpeedButton1Click();
    void SpeedButton4Click();
    void SpeedButton7Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton9Click();
    void SpeedButton6Click();
    void SpeedButton5Click();

    /// Called by the panel when its context is current for the first time: sets the fixed state.
    /// The first frame reports a drawing buffer that falls short.
    void gl_ready();
    void paint_frame();
    void panel_mouse_down(MouseButton b, int x, int y);
    void panel_mouse_move(bool shift, int x, int y);
    void panel_mouse_up();
    void panel_mouse_leave();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void build();
    /// After a showing: a panel that still has no context ends the program with code 100.
    void check_gl_started();
    /// Shows the start's messages; ends the program with code 100 when a context step failed.
    void report_gl_start(const GlStartFacts& facts);
    void pokaz_ustaw_3d();
    void TrackBar1Change(int position);
    void TrackBar1KeyPress(char key);
    void export_range(bool plt);
    ViewKey view_key() const;
    bool job_busy() const;

    TForm1& main_;
    Controls c_;
    Camera camera_;
    GlRenderer renderer_;
    FrameRate rate_;
    QElapsedTimer ticks_;
    QElapsedTimer since_frame_;
    QTimer frame_timer_;
    QTimer poll_timer_;
    ViewKey drawn_;
    bool has_drawn_ = false;
    bool gl_ok_ = false;
    bool format_checked_ = false;
    bool paused_by_error_ = false;
    bool playing_ = false;
    bool syncing_ = false;
    std::uint64_t shown_scale_count_ = 0;
    long frames_drawn_ = 0;
};

}  // namespace velkaro::app
