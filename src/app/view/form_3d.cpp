// TForm_3d: the controls' wiring, frame scheduling, the OpenGL start and what a command changed.
#include "app/view/form_3d.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <utility>

#include "app/main_window.h"
#include "core/machine/machine_program.h"
#include "core/model/toolpath_ops.h"
#include "core/settings/message_texts.h"

namespace velkaro::app {

namespace {
// request_frame waits only for whatever is left of this interval since the last drawn frame, so a
// frame that is already late is asked for at once.
constexpr int kFrameMs = 1000 / 60;  // at most 60 frames a second
// paint_frame starts a new rate interval when the gap since the last drawn frame exceeds this, so
// a pause does not pull the measured rate down.
constexpr int kIdleMs = 250;         // a longer pause between frames is idleness, not a frame rate
}  // namespace

// The window has no parent and is a top-level window; build() runs first so the controls exist
// before sizes are set and before connect_controls wires them.
TForm_3d::TForm_3d(TForm1& main) : QWidget(nullptr, Qt::Window), main_(main) {
    setObjectName("TForm_3d");
    setWindowTitle("3D OpenGL");
    build();
    setMinimumSize(640, 480);
    resize(924, 675);
    // Without a primary screen the window keeps the position Qt gives it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Single shot, so any number of requests within one interval collapse into one pending frame;
    // the timeout checks visibility and idleness again because a command may have started during
    // the wait.
    frame_timer_.setSingleShot(true);
    connect(&frame_timer_, &QTimer::timeout, this, [this] {
        if (isVisible() && idle()) c_.Panel1->update();
    });
    // The play timer repeats, calling play_step once per interval until stop_play stops it.
    connect(&play_timer_, &QTimer::timeout, this, [this] { play_step(); });
    // Each wheel event restarts this single-shot timer, so it fires only once the wheel has
    // rested; while it runs, paint_frame draws reduced frames.
    wheel_timer_.setSingleShot(true);
    connect(&wheel_timer_, &QTimer::timeout, this, [this] { request_frame(); });
    connect_controls();
    // ticks_ is the clock given to the frame-rate counter; since_frame_ measures the gap since the
    // last drawn frame and starts here, before any frame has been drawn.
    ticks_.start();
    since_frame_.start();
}

void TForm_3d::connect_controls() {
    Geometry& g = main_.job().geometry;
    // "Light", "P3D", "CNC", "bmp" and "Z colours" share one handler; the layer boxes write the
    // job's flags.
    for (QCheckBox* b : {c_.CheckBox2, c_.CheckBox5, c_.CheckBox3, c_.CheckBox4, c_.CheckBoxZColour})
        connect(b, &QCheckBox::toggled, this, [this, &g] {
            // sync_from_job sets syncing_ while it writes these boxes from the job; without the
            // guard, those writes would come back here as toggles and request frames.
            if (syncing_) return;
            // Both flags are read from their boxes whichever box toggled, so each of the five
            // handlers leaves the job's two layer flags matching the boxes.
            g.p3d_layer = c_.CheckBox3->isChecked();
            g.trackbar.cnc_layer = c_.CheckBox4->isChecked();
            request_frame();
        });
    connect(c_.cbv, &QCheckBox::clicked, this, [this] {
        // With no context yet, the click changes only the box and asks for no frame.
        if (!c_.Panel1->context()) return;
        c_.Panel1->makeCurrent();
        renderer_.set_fog(c_.cbv->isChecked());
        c_.Panel1->doneCurrent();
        request_frame();
    });
    connect(c_.CheckBox1, &QCheckBox::clicked, this, [this] {
        pokaz_ustaw_3d();
        // Clicking Swing also clears the pause that a drawing error set, so swinging can resume.
        paused_by_error_ = false;
        request_frame();
    });
    // Each button is paired with its member handler; the lambda calls that handler through the
    // member pointer.
    const std::pair<QToolButton*, void (TForm_3d::*)()> buttons[] = {
        {c_.SpeedButton1, &TForm_3d::SpeedButton1Click}, {c_.SpeedButtonFit, &TForm_3d::SpeedButtonFitClick},
        {c_.SpeedButton4, &TForm_3d::SpeedButton4Click}, {c_.SpeedButton7, &TForm_3d::SpeedButton7Click},
        {c_.SpeedButton2, &TForm_3d::SpeedButton2Click}, {c_.SpeedButton3, &TForm_3d::SpeedButton3Click},
        {c_.SpeedButton9, &TForm_3d::SpeedButton9Click}, {c_.SpeedButton6, &TForm_3d::SpeedButton6Click},
        {c_.SpeedButton5, &TForm_3d::SpeedButton5Click}};
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    connect(c_.BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    for (QCheckBox* b : {c_.CheckBoxCarved, c_.CheckBoxImports})
        connect(b, &QCheckBox::toggled, this, [this](bool on) {
            // Ticking either box clears the note about why a layer was hidden; unticking keeps it,
            // and show_simulation rewrites the report row either way.
            if (on) hidden_note_.clear();
            show_simulation();
            request_frame();
        });
    connect(c_.ButtonSimulate, &QPushButton::clicked, this, [this] { ButtonSimulateClick(); });
    // Cancel goes to the main window's UI, which holds the running command.
    connect(c_.ButtonSimCancel, &QPushButton::clicked, this, [this] { main_.ui().request_cancel(); });
    connect(c_.TrackBar1, &QSlider::valueChanged, this, [this](int v) { TrackBar1Change(v); });
    // The slider's keys pass through eventFilter before the slider handles them.
    c_.TrackBar1->installEventFilter(this);
    // Every ended command passes through job_changed, and each new time estimate refreshes the
    // time label.
    connect(&main_, &TForm1::command_ended, this, [this] { job_changed(); });
    connect(&main_, &TForm1::estimate_changed, this, [this] { show_time(); });
}

bool TForm_3d::idle() const {
    return !main_.busy();
}

// setMaximum comes before setValue, so a new position is not clamped by the old maximum: with the
// maximum still at 0, setValue(500) would leave the slider at 0.
void TForm_3d::sync_from_job() {
    Geometry& g = main_.job().geometry;
    syncing_ = true;
    c_.CheckBox3->setChecked(g.p3d_layer);
    c_.CheckBox4->setChecked(g.trackbar.cnc_layer);
    const TrackbarState& t = g.trackbar;
    if (c_.TrackBar1->maximum() != t.max) c_.TrackBar1->setMaximum(t.max);
    if (c_.TrackBar1->value() != t.position) c_.TrackBar1->setValue(t.position);
    syncing_ = false;
    // The time and the report are refreshed after syncing_ is cleared.
    show_time();
    show_simulation();
    // The bounds texts are rewritten only when the scale count has moved, so otherwise Edit1 and
    // Edit2 keep what other handlers last wrote there.
    if (shown_scale_count_ != g.scale_count) {
        shown_scale_count_ = g.scale_count;
        const char sep = main_.job().regional.decimal_separator;
        c_.Edit1->setText(QString::fromStdString(scale_bounds_text(g, sep)));
        c_.Edit2->setText(
            QString::fromStdString(shown_message(main_.job().texts, scale_offset_text(g, sep))));
    }
}

void TForm_3d::show_time() {
    const Geometry& g = main_.job().geometry;
    const std::optional<double> total = machining_total(g);
    // The position is clamped to 0 before the cast, because a negative int would wrap to a huge
    // size_t.
    const std::optional<double> at =
        machining_time_at(g, static_cast<std::size_t>(std::max(0, g.trackbar.position)));
    // The label stays empty unless both times are known.
    c_.LabelTime->setText(total && at ? QString::fromStdString(clock_text(*at) + " / " + clock_text(*total))
                                      : QString());
}

void TForm_3d::follow_layers() {
    const Geometry& g = main_.job().geometry;
    // This compares against origins_ before follow_command runs with the new revisions.
    const bool new_imports =
        g.rev.tabltrk != origins_.seen.tabltrk || g.rev.tabl_plt3d != origins_.seen.tabl_plt3d;
    // std::exchange reads and clears the transform flag in one step, so a note_transform applies
    // only to the command that just ended.
    follow_command(origins_, g.rev, std::exchange(transform_pending_, false));
    if (new_imports) c_.CheckBoxImports->setChecked(true);
    QStringList hidden;
    if (g.carved && c_.CheckBoxCarved->isChecked() && carved_of_other_job(origins_, g.carved->toolpath_rev)) {
        c_.CheckBoxCarved->setChecked(false);
        hidden << QString::fromStdString(
            main_.caption("view_hidden_carved", "carved surface of an earlier toolpath hidden"));
    }
    // One box holds both imports: it clears when an earlier job's import is left and none of this one.
    const bool mesh = !g.tabltrk.empty(), points = !g.tabl_plt3d.empty();
    // Example: an earlier job's mesh with points from this job makes both earlier and current
    // true, so the box stays ticked; only an earlier import alone clears it.
    const bool earlier = (mesh && mesh_of_other_job(origins_)) || (points && points_of_other_job(origins_));
    const bool current = (mesh && !mesh_of_other_job(origins_)) || (points && !points_of_other_job(origins_));
    if (earlier && !current && c_.CheckBoxImports->isChecked()) {
        c_.CheckBoxImports->setChecked(false);
        hidden << QString::fromStdString(
            main_.caption("view_hidden_imports", "mesh and points of an earlier file hidden"));
    }
    // The note is replaced only when something was hidden just now; otherwise the old note stays
    // until a box is ticked again.
    if (!hidden.isEmpty()) hidden_note_ = hidden.join(QStringLiteral(" \u00b7 "));
}

void TForm_3d::job_changed() {
    // Layer ownership is followed even while the window is hidden, so it keeps up with every
    // command; the sync and the frame wait for a showing.
    follow_layers();
    if (!isVisible()) return;
    sync_from_job();
    request_frame();
}

void TForm_3d::show_window() {
    // The boxes and slider are taken from the job before show(), so the first frame after showing
    // draws the job's current state.
    sync_from_job();
    show();
    raise();
    request_frame();
}

void TForm_3d::request_frame() {
    if (!isVisible() || !idle() || frame_timer_.isActive()) return;
    // Example: a frame drawn 10 ms ago gives a 6 ms wait, one drawn 40 ms ago gives 0.
    frame_timer_.start(std::max<qint64>(0, kFrameMs - since_frame_.elapsed()));
}

void TForm_3d::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Every showing sets the fixed state again, fog included, whatever "V" says.
    if (c_.Panel1->context()) {
        c_.Panel1->makeCurrent();
        renderer_.gl_init();
        c_.Panel1->doneCurrent();
    }
    // The rate interval restarts at each showing, so time spent hidden is not counted.
    rate_.start(static_cast<std::uint32_t>(ticks_.elapsed()));
    request_frame();
    // The check is queued for a later pass of the event loop, after the panel has had its chance
    // to create its context.
    QTimer::singleShot(0, this, [this] { check_gl_started(); });
}

void TForm_3d::hideEvent(QHideEvent* e) {
    stop_play();
    // A frame still pending is dropped, so nothing is drawn while the window is hidden.
    frame_timer_.stop();
    QWidget::hideEvent(e);
}

void TForm_3d::gl_ready() {
    const QOpenGLContext* context = c_.Panel1->context();
    GlStartFacts facts;
    facts.created = context && context->isValid();
    report_gl_start(facts);
    renderer_.gl_init();
    // Only after this does paint_frame draw anything.
    gl_ok_ = true;
}

void TForm_3d::check_gl_started() {
    // The panel starts its context when it is first shown with a size; it has none after that
    // only when a step failed, and a probe context tells which.
    if (gl_ok_ || !isVisible() || c_.Panel1->width() <= 0 || c_.Panel1->height() <= 0) return;
    const GlStartFacts facts = probe_gl_start();
    // A probe that created a context and made it current reports nothing.
    if (facts.created && facts.current) return;
    report_gl_start(facts);
}

void TForm_3d::report_gl_start(const GlStartFacts& facts) {
    const GlStartReport report = gl_start_report(facts);
    for (const std::string& text : report.messages)
        main_.dialogs().message(this, QString::fromStdString(text));
    // gl_failed is emitted only after every message has been shown.
    if (report.fatal) emit gl_failed();
}

void TForm_3d::paint_frame() {
    // A command pumping events may ask for a repaint: its tables are half made, so the panel keeps
    // the last frame.
    if (!gl_ok_ || !idle()) return;
    if (!format_checked_) {
        // The panel's own buffer exists from the first frame on; a message box waits for the
        // frame to end.
        format_checked_ = true;
        const GlStartFacts facts = current_gl_format_facts();
        // The check runs once; its report is queued so no message box opens inside the paint.
        QTimer::singleShot(0, this, [this, facts] { report_gl_start(facts); });
    }
    // The rate counts frames being drawn: an idle pause starts a new interval.
    if (since_frame_.elapsed() > kIdleMs) rate_.start(static_cast<std::uint32_t>(ticks_.elapsed()));
    FrameSettings s;
    s.light = c_.CheckBox2->isChecked();
    s.bmp = c_.CheckBox5->isChecked();
    s.p3d = c_.CheckBox3->isChecked();
    s.cnc = c_.CheckBox4->isChecked();
    s.z_colours = c_.CheckBoxZColour->isChecked();
    s.carved = c_.CheckBoxCarved->isChecked();
    s.imports = c_.CheckBoxImports->isChecked();
    s.swing = c_.CheckBox1->isChecked() && !paused_by_error_;
    // The viewport covers the whole client area, as the panel's own size in device pixels.
    const qreal ratio = c_.Panel1->devicePixelRatioF();
    // Example: a panel of 800 x 600 at ratio 1.5 gives a 1200 x 900 viewport.
    s.width = static_cast<int>(c_.Panel1->width() * ratio);
    s.height = static_cast<int>(c_.Panel1->height() * ratio);
    // Frames are reduced while the camera is being dragged or the wheel is turning.
    s.reduced = camera_.stanwcisn || wheel_timer_.isActive();
    const unsigned error = renderer_.draw(main_.job(), camera_, s);
    ++frames_drawn_;
    since_frame_.restart();
    // A nonzero error shows its text in the title and pauses swinging until Swing is clicked or a
    // mouse button is pressed on the panel.
    if (error != 0) {
        setWindowTitle(QString::fromStdString(GlRenderer::error_text(error)));
        paused_by_error_ = true;
        QApplication::alert(this);
    }
    // A caption from the rate counter replaces the title, an error title included.
    if (auto caption =
            rate_.frame(static_cast<std::uint32_t>(ticks_.elapsed()), main_.job().regional.decimal_separator))
        setWindowTitle(QString::fromStdString(*caption));
    // Swing animates: the next frame follows within the frame-rate limit.
    if (s.swing) QTimer::singleShot(0, this, [this] { request_frame(); });
}

}  // namespace velkaro::app
