// TForm_3d: input forwarding, frame scheduling, playback steps and exports of the 3D window.
#include "app/view/form_3d.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "app/main_window.h"
#include "app/view/form_fun.h"
#include "app/view/virtual_keys.h"
#include "core/model/toolpath_ops.h"
#include "core/preview/range_export.h"
#include "core/settings/settings_file.h"

namespace velkaro::app {

namespace {
constexpr int kFrameMs = 1000 / 60;  // at most 60 frames a second
constexpr int kIdleMs = 250;         // a longer pause between frames is idleness, not a frame rate
constexpr int kWheelRestMs = 200;    // the wheel counts as stopped after this pause
}  // namespace

TForm_3d::TForm_3d(TForm1& main) : QWidget(nullptr, Qt::Window), main_(main) {
    setObjectName("TForm_3d");
    setWindowTitle("3D OpenGL");
    build();
    setMinimumSize(640, 480);
    resize(924, 675);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    frame_timer_.setSingleShot(true);
    connect(&frame_timer_, &QTimer::timeout, this, [this] {
        if (isVisible() && idle()) c_.Panel1->update();
    });
    connect(&play_timer_, &QTimer::timeout, this, [this] { play_step(); });
    wheel_timer_.setSingleShot(true);
    connect(&wheel_timer_, &QTimer::timeout, this, [this] { request_frame(); });
    connect_controls();
    ticks_.start();
    since_frame_.start();
}

void TForm_3d::connect_controls() {
    Geometry& g = main_.job().geometry;
    // "Light", "P3D", "CNC", "bmp" and "Z colours" share one handler; the layer boxes write the
    // job's flags.
    for (QCheckBox* b : {c_.CheckBox2, c_.CheckBox5, c_.CheckBox3, c_.CheckBox4, c_.CheckBoxZColour})
        connect(b, &QCheckBox::toggled, this, [this, &g] {
            if (syncing_) return;
            g.p3d_layer = c_.CheckBox3->isChecked();
            g.trackbar.cnc_layer = c_.CheckBox4->isChecked();
            request_frame();
        });
    connect(c_.cbv, &QCheckBox::clicked, this, [this] {
        if (!c_.Panel1->context()) return;
        c_.Panel1->makeCurrent();
        renderer_.set_fog(c_.cbv->isChecked());
        c_.Panel1->doneCurrent();
        request_frame();
    });
    connect(c_.CheckBox1, &QCheckBox::clicked, this, [this] {
        pokaz_ustaw_3d();
        paused_by_error_ = false;
        request_frame();
    });
    const std::pair<QToolButton*, void (TForm_3d::*)()> buttons[] = {
        {c_.SpeedButton1, &TForm_3d::SpeedButton1Click}, {c_.SpeedButtonFit, &TForm_3d::SpeedButtonFitClick},
        {c_.SpeedButton4, &TForm_3d::SpeedButton4Click}, {c_.SpeedButton7, &TForm_3d::SpeedButton7Click},
        {c_.SpeedButton2, &TForm_3d::SpeedButton2Click}, {c_.SpeedButton3, &TForm_3d::SpeedButton3Click},
        {c_.SpeedButton9, &TForm_3d::SpeedButton9Click}, {c_.SpeedButton6, &TForm_3d::SpeedButton6Click},
        {c_.SpeedButton5, &TForm_3d::SpeedButton5Click}};
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    connect(c_.BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    connect(c_.TrackBar1, &QSlider::valueChanged, this, [this](int v) { TrackBar1Change(v); });
    c_.TrackBar1->installEventFilter(this);
    connect(&main_, &TForm1::command_ended, this, [this] { job_changed(); });
}

bool TForm_3d::idle() const {
    return !main_.busy();
}

void TForm_3d::sync_from_job() {
    Geometry& g = main_.job().geometry;
    syncing_ = true;
    c_.CheckBox3->setChecked(g.p3d_layer);
    c_.CheckBox4->setChecked(g.trackbar.cnc_layer);
    const TrackbarState& t = g.trackbar;
    if (c_.TrackBar1->maximum() != t.max) c_.TrackBar1->setMaximum(t.max);
    if (c_.TrackBar1->value() != t.position) c_.TrackBar1->setValue(t.position);
    syncing_ = false;
    if (shown_scale_count_ != g.scale_count) {
        shown_scale_count_ = g.scale_count;
        const char sep = main_.job().regional.decimal_separator;
        c_.Edit1->setText(QString::fromStdString(scale_bounds_text(g, sep)));
        c_.Edit2->setText(QString::fromStdString(scale_offset_text(g, sep)));
    }
}

void TForm_3d::job_changed() {
    if (!isVisible()) return;
    sync_from_job();
    request_frame();
}

void TForm_3d::show_window() {
    sync_from_job();
    show();
    raise();
    request_frame();
}

void TForm_3d::request_frame() {
    if (!isVisible() || !idle() || frame_timer_.isActive()) return;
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
    rate_.start(static_cast<std::uint32_t>(ticks_.elapsed()));
    request_frame();
    QTimer::singleShot(0, this, [this] { check_gl_started(); });
}

void TForm_3d::hideEvent(QHideEvent* e) {
    stop_play();
    frame_timer_.stop();
    QWidget::hideEvent(e);
}

void TForm_3d::gl_ready() {
    const QOpenGLContext* context = c_.Panel1->context();
    GlStartFacts facts;
    facts.created = context && context->isValid();
    report_gl_start(facts);
    renderer_.gl_init();
    gl_ok_ = true;
}

void TForm_3d::check_gl_started() {
    // The panel starts its context when it is first shown with a size; it has none after that
    // only when a step failed, and a probe context tells which.
    if (gl_ok_ || !isVisible() || c_.Panel1->width() <= 0 || c_.Panel1->height() <= 0) return;
    const GlStartFacts facts = probe_gl_start();
    if (facts.created && facts.current) return;
    report_gl_start(facts);
}

void TForm_3d::report_gl_start(const GlStartFacts& facts) {
    const GlStartReport report = gl_start_report(facts);
    for (const std::string& text : report.messages)
        main_.dialogs().message(this, QString::fromStdString(text));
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
    s.swing = c_.CheckBox1->isChecked() && !paused_by_error_;
    // The viewport covers the whole client area, as the panel's own size in device pixels.
    const qreal ratio = c_.Panel1->devicePixelRatioF();
    s.width = static_cast<int>(c_.Panel1->width() * ratio);
    s.height = static_cast<int>(c_.Panel1->height() * ratio);
    s.reduced = camera_.stanwcisn || wheel_timer_.isActive();
    const unsigned error = renderer_.draw(main_.job(), camera_, s);
    ++frames_drawn_;
    since_frame_.restart();
    if (error != 0) {
        setWindowTitle(QString::fromStdString(GlRenderer::error_text(error)));
        paused_by_error_ = true;
        QApplication::alert(this);
    }
    if (auto caption =
            rate_.frame(static_cast<std::uint32_t>(ticks_.elapsed()), main_.job().regional.decimal_separator))
        setWindowTitle(QString::fromStdString(*caption));
    // Swing animates: the next frame follows within the frame-rate limit.
    if (s.swing) QTimer::singleShot(0, this, [this] { request_frame(); });
}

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

void TForm_3d::SpeedButton7Click() {
    // A second click stops a running playback.
    if (playing()) {
        stop_play();
        return;
    }
    Geometry& g = main_.job().geometry;
    if (g.tabl_cnc.empty() || !idle() || !isVisible()) return;
    play_.emplace(g.trackbar, c_.SpinPlayStep->value());
    play_frames_ = -1;
    play_timer_.start(kFrameMs);
    play_step();
}

void TForm_3d::play_step() {
    if (!idle()) return;  // a command holds the job: the playback waits for it
    // Each step is drawn: one whose frame has not come yet is drawn now.
    if (play_frames_ == frames_drawn_) c_.Panel1->repaint();
    if (!play_->done() && isVisible()) {
        play_->advance(main_.job().geometry.trackbar);
        play_frames_ = frames_drawn_;
        frame_timer_.stop();
        c_.Panel1->update();
        return;
    }
    stop_play();
}

void TForm_3d::stop_play() {
    if (!play_) return;
    play_timer_.stop();
    play_.reset();
    Playback::finish(main_.job().geometry.trackbar);
    request_frame();
}

void TForm_3d::export_range(bool plt) {
    if (!idle()) return;
    main_.run_command([this, plt] {
        Job& job = main_.job();
        const char* ext = plt ? "plt" : "cnc";
        const std::string name = range_export_name(job, c_.Edit1->text().toStdString(), ext);
        const QString folder = QString::fromStdString(plt ? job.folders.katplt : job.folders.katcnc);
        const auto path =
            main_.dialogs().save_file(this, {folder, folder + "/" + QString::fromStdString(name), {}, {}});
        if (path.empty()) return;
        const SaveSettings save = [this] { return zapisz_ini(main_.job(), main_.ui()); };
        if (plt)
            export_range_plt_command(job, main_.ui(), path, save);
        else
            export_range_cnc_command(job, main_.ui(), path, save);
    });
}

void TForm_3d::SpeedButton9Click() {
    export_range(false);
}

void TForm_3d::SpeedButton6Click() {
    export_range(true);
}

void TForm_3d::SpeedButton5Click() {
    TForm_fun& fun = main_.form_fun();
    fun.move(pos());
    fun.show();
    fun.raise();
}

}  // namespace velkaro::app
