// TForm_3d, the 3D window: an OpenGL panel that forwards input to the camera and slider rules,
// and the strip of boxes, buttons and the range slider below it. Frames are drawn only when
// something they show changed, at most 60 a second, never while hidden or while a job command
// runs; while one runs the camera, slider, playback and export controls do nothing.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "app/view/gl_panel.h"
#include "app/view/gl_renderer.h"
#include "app/view/gl_start.h"
#include "core/model/job.h"
#include "core/preview/camera.h"
#include "core/preview/frame_rate.h"
#include "core/preview/layer_origins.h"
#include "core/preview/slider.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSlider;
class QSpinBox;
class QToolButton;
class QPushButton;

namespace velkaro::app {

class TForm1;

class TForm_3d : public QWidget, private PanelOwner {
    Q_OBJECT
  public:
    explicit TForm_3d(TForm1& main);

    /// The controls by designer name.
    struct Controls {
        GlPanel* Panel1 = nullptr;
        QCheckBox *CheckBox2 = nullptr, *CheckBox5 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr;
        QCheckBox *cbv = nullptr, *CheckBox1 = nullptr, *CheckBoxZColour = nullptr;
        QProgressBar* Gauge1 = nullptr;
        QToolButton *SpeedButton1 = nullptr, *SpeedButtonFit = nullptr, *SpeedButton4 = nullptr,
                    *SpeedButton7 = nullptr;
        QSpinBox* SpinPlayStep = nullptr;
        QSlider* TrackBar1 = nullptr;
        QToolButton *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
        QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
        QToolButton *SpeedButton6 = nullptr, *SpeedButton9 = nullptr, *SpeedButton5 = nullptr;
        QPushButton* BitBtn1 = nullptr;
        QLabel* LabelTime = nullptr;           ///< machining time at the slider's point / the total
        QCheckBox* CheckBoxCarved = nullptr;   ///< the last simulation's carved surface
        QCheckBox* CheckBoxImports = nullptr;  ///< the imported STL mesh and XYZ points
        QPushButton *ButtonSimulate = nullptr, *ButtonSimCancel = nullptr;
        QLabel* LabelSim = nullptr;     ///< the simulation's report, or that it is stale
        QLabel* LabelLegend = nullptr;  ///< the deviation colours
    };
    const Controls& controls() const { return c_; }
    Camera& camera() { return camera_; }
    GlRenderer& renderer() { return renderer_; }

    /// Shows the window (boxes and slider taken from the job) and asks for a frame.
    void show_window();
    /// Takes what commands changed: boxes, slider, the bounds texts after a new scale.
    void sync_from_job();
    /// A command ended: takes what it changed and asks for a frame; the renderer rebuilds the
    /// caches whose table revision moved.
    void job_changed();
    /// The running command only moves, scales, mirrors or centres the toolpath: the layers made
    /// from it stay this job's.
    void note_transform() { transform_pending_ = true; }
    /// Asks for a frame, drawn within the 60-a-second limit unless hidden or a command runs.
    void request_frame();
    /// Frames drawn since the window was created.
    long frames_drawn() const { return frames_drawn_; }
    bool playing() const { return play_.has_value(); }
    /// Stops playback, if any, with the whole table selected.
    void stop_play();
    /// Shows the messages of an OpenGL start that found `facts`; a failed context step is
    /// reported as gl_failed.
    void report_gl_start(const GlStartFacts& facts);

    /// Event handlers of the window's controls.
    void SpeedButton1Click();
    void SpeedButtonFitClick();
    void SpeedButton4Click();
    void SpeedButton7Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton9Click();
    void SpeedButton6Click();
    void SpeedButton5Click();
    /// Simulates the job's toolpath as a command, on this window's gauge with its own cancel
    /// button, and shows the carved layer and its report.
    void ButtonSimulateClick();

    void panel_mouse_down(MouseButton b, int x, int y) override;
    void panel_mouse_move(bool shift, int x, int y) override;
    void panel_mouse_up() override;
    void panel_mouse_leave() override;

  signals:
    /// The OpenGL start failed for good; its messages were shown. The program ends with 100.
    void gl_failed();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    /// Called by the panel when its context is current for the first time: sets the fixed state.
    void gl_ready() override;
    void paint_frame() override;
    void build();
    void connect_controls();
    /// After a showing: a panel that still has no context reports a failed start.
    void check_gl_started();
    void pokaz_ustaw_3d();
    void camera_changed();
    void TrackBar1Change(int position);
    /// Shows the machining time at the slider's point and the total; empty without a program.
    void show_time();
    /// The simulation's report, stale mark and legend as the job's carved layer has them.
    void show_simulation();
    void TrackBar1KeyPress(char key);
    void play_step();
    void export_range(bool plt);
    /// False while a job command runs: the controls that change the view or the job then do nothing.
    bool idle() const;
    /// Follows which job the layers belong to after a command; a layer of an earlier job is
    /// unticked, with the reason in the report row.
    void follow_layers();

    TForm1& main_;
    Controls c_;
    Camera camera_;
    GlRenderer renderer_;
    FrameRate rate_;
    QElapsedTimer ticks_;
    QElapsedTimer since_frame_;
    QTimer frame_timer_;
    QTimer play_timer_;
    QTimer wheel_timer_;  ///< the full frame after the wheel stops
    std::optional<Playback> play_;
    long play_frames_ = -1;  ///< frames_drawn_ when the last playback step was shown
    bool gl_ok_ = false;
    bool format_checked_ = false;
    bool paused_by_error_ = false;
    bool syncing_ = false;
    std::uint64_t shown_scale_count_ = 0;
    LayerOrigins origins_;
    bool transform_pending_ = false;
    QString hidden_note_;  ///< why a layer was unticked, until it is ticked again
    long frames_drawn_ = 0;
};

}  // namespace velkaro::app
