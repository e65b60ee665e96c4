// TForm_3d: the 3D window's controls, input forwarding, frame scheduling, playback and exports.
#include "app/view/form_3d.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "app/main_window.h"
#include "app/view/form_fun.h"
#include "core/model/toolpath_ops.h"
#include "core/preview/range_export.h"
#include "core/preview/slider.h"
#include "core/settings/settings_file.h"

namespace velkaro::app {

namespace {

constexpr int kFrameMs = 1000 / 60;  // at most 60 frames a second
constexpr int kPollMs = 100;         // how often the window looks for changes made by commands
constexpr int kIdleMs = 250;         // a longer pause between frames is idleness, not a frame rate

QToolButton* speed_button(QWidget* parent, const char* name, const char* caption,
                          const char* hint = nullptr) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    if (hint) b->setToolTip(hint);
    return b;
}

QCheckBox* check_box(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    if (hint) b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

MouseButton button_of(Qt::MouseButton b) {
    if (b == Qt::RightButton) return MouseButton::right;
    if (b == Qt::MiddleButton) return MouseButton::middle;
    return MouseButton::left;
}

// The key's code as the status field shows it: the system's virtual key where known.
int key_code(const QKeyEvent* e) {
    return e->nativeVirtualKey() ? static_cast<int>(e->nativeVirtualKey()) : e->key();
}

}  // namespace

bool ViewKey::operator==(const ViewKey& o) const {
    return rev == o.rev && cnc_points == o.cnc_points && skalag == o.skalag && przesun == o.przesun &&
           pmax == o.pmax && trackbar.max == o.trackbar.max && trackbar.position == o.trackbar.position &&
           trackbar.sel_start == o.trackbar.sel_start && trackbar.sel_end == o.trackbar.sel_end &&
           light == o.light && bmp == o.bmp && p3d == o.p3d && cnc == o.cnc && fog == o.fog &&
           width == o.width && height == o.height && coile == o.coile;
}

GlPanel::GlPanel(TForm_3d& owner) : QOpenGLWidget(&owner), owner_(owner) {
    setObjectName("Panel1");
    setMouseTracking(false);
}

void GlPanel::initializeGL() {
    owner_.gl_ready();
}

void GlPanel::paintGL() {
    owner_.paint_frame();
}

void GlPanel::mousePressEvent(QMouseEvent* e) {
    owner_.panel_mouse_down(button_of(e->button()), e->position().toPoint().x(), e->position().toPoint().y());
}

void GlPanel::mouseMoveEvent(QMouseEvent* e) {
    owner_.panel_mouse_move(e->modifiers() & Qt::ShiftModifier, e->position().toPoint().x(),
                            e->position().toPoint().y());
}

void GlPanel::mouseReleaseEvent(QMouseEvent*) {
    owner_.panel_mouse_up();
}

void GlPanel::leaveEvent(QEvent*) {
    owner_.panel_mouse_leave();
}

TForm_3d::TForm_3d(TForm1& main) : QWidget(nullptr, Qt::Window), main_(main) {
    setObjectName("TForm_3d");
    setWindowTitle("3D OpenGL");
    setMinimumSize(640, 480);
    resize(924, 675);
    build();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    frame_timer_.setSingleShot(true);
    connect(&frame_timer_, &QTimer::timeout, this, [this] {
        if (isVisible() && !job_busy()) c_.Panel1->update();
    });
    connect(&poll_timer_, &QTimer::timeout, this, [this] {
        if (!isVisible() || job_busy()) return;
        sync_from_job();
        if (!has_drawn_ || !(view_key() == drawn_)) request_frame();
    });
    ticks_.start();
    since_frame_.start();
}

TForm_3d::~TForm_3d() {
    playing_ = false;
}

void TForm_3d::build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(2);
    c_.Panel1 = new GlPanel(*this);
    c_.Panel1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    root->addWidget(c_.Panel1, 1);

    auto* strip = new QWidget(this);
    auto* rows = new QVBoxLayout(strip);
    rows->setContentsMargins(4, 0, 4, 4);
    auto* top = new QHBoxLayout;
    auto* bottom = new QHBoxLayout;
    rows->addLayout(top);
    rows->addLayout(bottom);
    root->addWidget(strip);

    c_.CheckBox2 = check_box(strip, "CheckBox2", "Light");
    c_.CheckBox5 = check_box(strip, "CheckBox5", "bmp", "Points 2D bitmaps grayscale");
    c_.CheckBox3 = check_box(strip, "CheckBox3", "P3D", "Points 3D");
    c_.CheckBox4 = check_box(strip, "CheckBox4", "CNC", "G-code lines");
    c_.cbv = check_box(strip, "cbv", "V");
    c_.CheckBox1 = check_box(strip, "CheckBox1", "Swing", "automatic rotation");
    c_.Gauge1 = new QProgressBar(strip);
    c_.Gauge1->setObjectName("Gauge1");
    c_.Gauge1->setMaximumWidth(120);
    c_.SpeedButton1 = speed_button(strip, "SpeedButton1", "=");
    c_.SpeedButton4 = speed_button(strip, "SpeedButton4", "45");
    c_.SpeedButton7 = speed_button(strip, "SpeedButton7", "Play cnc");
    c_.SpinPlayStep = new QSpinBox(strip);
    c_.SpinPlayStep->setObjectName("SpinPlayStep");
    c_.SpinPlayStep->setRange(1, 100000000);
    c_.SpinPlayStep->setValue(1);
    c_.SpinPlayStep->setToolTip("points per frame");
    c_.TrackBar1 = new QSlider(Qt::Horizontal, strip);
    c_.TrackBar1->setObjectName("TrackBar1");
    c_.TrackBar1->setRange(0, 0);
    c_.TrackBar1->setToolTip("key  a=select all ,z=cut left ,x=cut right, space=move select");
    c_.SpeedButton2 = speed_button(strip, "SpeedButton2", "s1", "Select start ('z')");
    c_.SpeedButton3 = speed_button(strip, "SpeedButton3", "s2", "Select end ('x')");
    c_.Edit1 = new QLineEdit(strip);
    c_.Edit1->setObjectName("Edit1");
    c_.SpeedButton6 = speed_button(strip, "SpeedButton6", "Exp PLT", "Export selected to file (plt)");
    c_.SpeedButton9 = speed_button(strip, "SpeedButton9", "Exp CNC", "Export selected to file");
    c_.SpeedButton5 = speed_button(strip, "SpeedButton5", "Functions", "move, resize, flip");
    c_.Edit2 = new QLineEdit(strip);
    c_.Edit2->setObjectName("Edit2");
    c_.BitBtn1 = new QPushButton("Close", strip);
    c_.BitBtn1->setObjectName("BitBtn1");

    for (QWidget* w : std::initializer_list<QWidget*>{c_.CheckBox2, c_.CheckBox5, c_.CheckBox3, c_.CheckBox4,
                                                      c_.cbv, c_.CheckBox1, c_.Gauge1, c_.SpeedButton1,
                                                      c_.SpeedButton4, c_.SpeedButton7, c_.SpinPlayStep})
        top->addWidget(w);
    top->addWidget(c_.TrackBar1, 1);
    top->addWidget(c_.SpeedButton2);
    top->addWidget(c_.SpeedButton3);
    bottom->addWidget(c_.Edit1, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{c_.SpeedButton6, c_.SpeedButton9, c_.SpeedButton5})
        bottom->addWidget(w);
    bottom->addWidget(c_.Edit2, 1);
    bottom->addWidget(c_.BitBtn1);

    Geometry& g = main_.job().geometry;
    // "Light", "P3D", "CNC" and "bmp" share one handler; the layer boxes write the job's flags.
    for (QCheckBox* b : {c_.CheckBox2, c_.CheckBox5, c_.CheckBox3, c_.CheckBox4})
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
        has_drawn_ = false;
        request_frame();
    });
    connect(c_.CheckBox1, &QCheckBox::clicked, this, [this] {
        pokaz_ustaw_3d();
        paused_by_error_ = false;
        request_frame();
    });
    connect(c_.SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(c_.SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(c_.SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    connect(c_.SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(c_.SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(c_.SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    connect(c_.SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(c_.SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(c_.BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    connect(c_.TrackBar1, &QSlider::valueChanged, this, [this](int v) { TrackBar1Change(v); });
    c_.TrackBar1->installEventFilter(this);
}

bool TForm_3d::job_busy() const {
    return main_.busy();
}

ViewKey TForm_3d::view_key() const {
    const Job& job = main_.job();
    const Geometry& g = job.geometry;
    ViewKey k;
    k.rev = g.rev;
    k.cnc_points = g.tabl_cnc.size();
    k.skalag = g.skalag;
    k.przesun = g.przesun;
    k.pmax = g.pmax;
    k.trackbar = g.trackbar;
    k.light = c_.CheckBox2->isChecked();
    k.bmp = c_.CheckBox5->isChecked();
    k.p3d = c_.CheckBox3->isChecked();
    k.cnc = c_.CheckBox4->isChecked();
    k.fog = c_.cbv->isChecked();
    k.width = c_.Panel1->width();
    k.height = c_.Panel1->height();
    k.coile = job.params.coile;
    return k;
}

void TForm_3d::sync_from_job() {
    Geometry& g = main_.job().geometry;
    syncing_ = true;
    c_.CheckBox3->setChecked(g.p3d_layer);
    c_.CheckBox4->setChecked(g.trackbar.cnc_layer);
    syncing_ = false;
    const TrackbarState& t = g.trackbar;
    if (c_.TrackBar1->maximum() != t.max) c_.TrackBar1->setMaximum(t.max);
    if (c_.TrackBar1->value() != t.position) c_.TrackBar1->setValue(t.position);
    if (shown_scale_count_ != g.scale_count) {
        shown_scale_count_ = g.scale_count;
        const char sep = main_.job().regional.decimal_separator;
        c_.Edit1->setText(QString::fromStdString(scale_bounds_text(g, sep)));
        c_.Edit2->setText(QString::fromStdString(scale_offset_text(g, sep)));
    }
}

void TForm_3d::show_window() {
    sync_from_job();
    show();
    raise();
    request_frame();
}

void TForm_3d::request_frame() {
    if (!isVisible() || job_busy() || frame_timer_.isActive()) return;
    frame_timer_.start(std::max<qint64>(0, kFrameMs - since_frame_.elapsed()));
}

void TForm_3d::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    poll_timer_.start(kPollMs);
    // Every showing sets the fixed state again, fog included, whatever "V" says.
    if (c_.Panel1->context()) {
        c_.Panel1->makeCurrent();
        renderer_.gl_init();
        c_.Panel1->doneCurrent();
    }
    rate_.start(static_cast<std::uint32_t>(ticks_.elapsed()));
    has_drawn_ = false;
    request_frame();
    QTimer::singleShot(0, this, [this] { check_gl_started(); });
}

void TForm_3d::hideEvent(QHideEvent* e) {
    playing_ = false;
    poll_timer_.stop();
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
    if (report.fatal) std::exit(100);
}

void TForm_3d::paint_frame() {
    // A command pumping events may ask for a repaint: its tables are half made, so the panel keeps
    // the last frame.
    if (!gl_ok_ || job_busy()) return;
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
    s.swing = c_.CheckBox1->isChecked() && !paused_by_error_;
    // The viewport covers the whole client area, as the panel's own size in device pixels.
    const qreal ratio = c_.Panel1->devicePixelRatioF();
    s.width = static_cast<int>(c_.Panel1->width() * ratio);
    s.height = static_cast<int>(c_.Panel1->height() * ratio);
    s.reduced = camera_.stanwcisn;
    const unsigned error = renderer_.draw(main_.job(), camera_, s);
    ++frames_drawn_;
    since_frame_.restart();
    drawn_ = view_key();
    has_drawn_ = true;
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

void TForm_3d::panel_mouse_down(MouseButton b, int x, int y) {
    mouse_down(camera_, b, x, y);
    if (b == MouseButton::right) setCursor(Qt::PointingHandCursor);
    if (b == MouseButton::middle) setCursor(Qt::ArrowCursor);
    paused_by_error_ = false;
}

void TForm_3d::panel_mouse_move(bool shift, int x, int y) {
    if (mouse_move(camera_, main_.job().geometry, shift, x, y)) request_frame();
}

void TForm_3d::panel_mouse_up() {
    unsetCursor();
    mouse_up(camera_);
    pokaz_ustaw_3d();
    request_frame();  // the still frame shows every point again
}

void TForm_3d::panel_mouse_leave() {
    if (camera_.stanwcisn) request_frame();
    mouse_up(camera_);
}

void TForm_3d::wheelEvent(QWheelEvent* e) {
    const int notches = e->angleDelta().y() / 120;
    if (notches == 0) return;
    mouse_wheel(main_.job().geometry, notches, e->modifiers() & Qt::ShiftModifier);
    pokaz_ustaw_3d();
    request_frame();
}

void TForm_3d::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        playing_ = false;
        close();
    }
    c_.Edit2->setText(QString::number(key_code(e)));
    if (!e->text().isEmpty()) c_.Edit2->setText("Press=" + QString::number(e->text().at(0).unicode()));
}

void TForm_3d::keyReleaseEvent(QKeyEvent* e) {
    c_.Edit2->setText(QString::number(key_code(e)));
}

bool TForm_3d::eventFilter(QObject* watched, QEvent* e) {
    if (watched == c_.TrackBar1 && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Escape) {
            playing_ = false;
            close();
            return true;
        }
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
    set_position(main_.job().geometry.trackbar, position);
    c_.Edit2->setText(QString::number(main_.job().geometry.trackbar.position));
    request_frame();
}

void TForm_3d::TrackBar1KeyPress(char key) {
    TrackbarState& t = main_.job().geometry.trackbar;
    c_.Edit2->setText(QString::number(static_cast<unsigned char>(key)));
    if (slider_key(t, key)) c_.Edit1->setText(QString::fromStdString(range_text(t)));
    request_frame();
}

void TForm_3d::SpeedButton1Click() {
    wyprostuj_uklad(camera_, main_.job().geometry);
    pokaz_ustaw_3d();
    c_.CheckBox1->setChecked(false);
    request_frame();
}

void TForm_3d::SpeedButton4Click() {
    skos(camera_);
    pokaz_ustaw_3d();
    c_.CheckBox1->setChecked(false);
    request_frame();
}

void TForm_3d::SpeedButton2Click() {
    TrackbarState& t = main_.job().geometry.trackbar;
    s1(t);
    c_.Edit1->setText(QString::fromStdString(range_text(t)));
    request_frame();
}

void TForm_3d::SpeedButton3Click() {
    TrackbarState& t = main_.job().geometry.trackbar;
    s2(t);
    c_.Edit1->setText(QString::fromStdString(range_text(t)));
    request_frame();
}

void TForm_3d::SpeedButton7Click() {
    // A second click stops a running playback.
    if (playing_) {
        playing_ = false;
        return;
    }
    Geometry& g = main_.job().geometry;
    if (g.tabl_cnc.empty() || main_.busy()) return;
    playing_ = true;
    Playback play(g.trackbar, c_.SpinPlayStep->value());
    while (playing_ && !play.done() && isVisible()) {
        play.advance(g.trackbar);
        const long before = frames_drawn_;
        frame_timer_.stop();
        c_.Panel1->update();
        // Wait for this step's frame (or the frame-rate limit), handling the user's input meanwhile.
        QEventLoop wait;
        QTimer::singleShot(kFrameMs, &wait, &QEventLoop::quit);
        wait.exec();
        if (frames_drawn_ == before) c_.Panel1->repaint();
    }
    playing_ = false;
    Playback::finish(g.trackbar);
    request_frame();
}

void TForm_3d::export_range(bool plt) {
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
