// TForm1: start-up, activation, the command runner and the refresh of picture-dependent controls.
#include "app/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <stdexcept>
#include <utility>

#include "app/captions.h"
#include "app/help_window.h"
#include "app/picture_view.h"
#include "app/regional.h"
#include "app/settings_window.h"
#include "app/view/form_3d.h"
#include "app/view/form_fun.h"
#include "core/io/output_file.h"
#include "core/machine/machine_program.h"
#include "core/model/toolpath_ops.h"
#include "core/picture/deep_edits.h"
#include "core/relief/brightness.h"
#include "core/settings/code_files.h"
#include "core/settings/language.h"
#include "core/settings/pxl2mm.h"
#include "core/settings/settings_file.h"
#include "core/settings/startup.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro::app {

namespace {
// Client area of the designed window below its menu bar. Its smallest outer size, 865 × 690, is
// this area with the frame, caption and menu bar around it, so the window does not shrink below it.
constexpr QSize kClientSize(857, 636);
// How often a running picture command's progress is redrawn; converting the picture costs time.
constexpr qint64 kLiveRefreshMs = 250;
// The status line after the user stopped a command with Esc: a cancel is not a failure.
constexpr const char* kCancelledStatus = "Cancelled";
}  // namespace

TForm1::TForm1(const std::filesystem::path& program_folder, std::unique_ptr<Dialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs)) {
    setObjectName("TForm1");
    build_menus();
    build_central();
    port_ = std::make_unique<QtUiPort>(PortControls{this, c_.status, c_.e_opis, c_.Gauge1, c_.SpeedButton1},
                                       *dialogs_);
    port_->set_texts(&job_.texts);
    port_->set_on_pump([this] {
        if (live_picture_ &&
            (!last_live_refresh_.isValid() || last_live_refresh_.elapsed() >= kLiveRefreshMs)) {
            show_picture();
            last_live_refresh_.restart();
        }
    });
    report_background_failures([this](const std::string& failure) {
        QMetaObject::invokeMethod(
            this, [this, failure] { background_failure(failure); }, Qt::QueuedConnection);
    });
    form3d_ = std::make_unique<TForm_3d>(*this);
    formfun_ = std::make_unique<TForm_fun>(*this);
    connect_shell();
    connect_picture_commands(*this);
    connect_editing_commands(*this);
    connect_relief_commands(*this);
    connect_formats_commands(*this);
    connect_paths_commands(*this);
    connect_view_commands(*this);

    job_.regional = regional_from_locale(QLocale());
    form_create(job_, *port_, program_folder);
    setWindowTitle(QString::fromStdString("Velkaro " + job_.versja));
    c_.Edit39->setText(
        QString::fromStdString(format_general(job_.params.coile, job_.regional.decimal_separator)));
    show_sizes();

    // The help and settings windows follow the main window, as the program creates them.
    pomoc_ = std::make_unique<TForm_pomoc>([this] { return job_.params.werjez; });
    ustaw_ = std::make_unique<TForm_ustaw>(
        job_, *port_, [this]() -> Dialogs& { return *dialogs_; }, [this] { apply_language(); },
        [this] { machine_changed(); });
    wire(c_.Ustawienia1, [this] { Ustawienia1Click(); });
    on_click(c_.Pomoc2, [this] { Pomoc2Click(); });
    connect(c_.ButtonCancel, &QPushButton::clicked, this, [this] { port_->request_cancel(); });
    setAcceptDrops(true);
    c_.ScrollBox1->viewport()->installEventFilter(this);

    const QSize designed(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
    resize(designed);
    setMinimumSize(designed);
    restore_placement();
}

TForm1::~TForm1() {
    // No commit may report to this window once it is gone.
    report_background_failures({});
    try {
        wait_background_commits();
    } catch (const Error&) {
    }
}

void TForm1::background_failure(const std::string& failure) {
    if (busy_)
        background_failures_.push_back(failure);
    else
        port_->bl(failure);
}

void TForm1::show_3d() {
    form3d_->show_window();
}

void TForm1::set_dialogs(std::unique_ptr<Dialogs> dialogs) {
    dialogs_ = std::move(dialogs);
    port_->set_dialogs(*dialogs_);
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) form_activate();
    // Without a window manager nothing activates the window: the first showing stands in for it.
    if (event->type() == QEvent::Show && czy1aktyw_)
        QTimer::singleShot(0, this, [this] {
            if (czy1aktyw_) form_activate();
        });
    return QMainWindow::event(event);
}

void TForm1::form_activate() {
    if (czy1aktyw_) {
        // Cleared first: a message box shown below re-activates the window when it closes.
        czy1aktyw_ = false;
        przypiszzini();
        wczytaj_pliki_startstop(job_, *port_);
        ustaw_->show_codes();
    }
    czy_wcztany_obr();
}

void TForm1::przypiszzini() {
    ustaw_->przypiszzini();
    c_.Edit39->setText(
        QString::fromStdString(format_general(job_.params.coile, job_.regional.decimal_separator)));
    wczytajwjez(job_, *port_, job_.params.werjez);
    apply_language();
}

void TForm1::apply_language() {
    for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(ustaw_.get()),
                            static_cast<QWidget*>(pomoc_.get()), static_cast<QWidget*>(form3d_.get()),
                            static_cast<QWidget*>(formfun_.get())})
        apply_captions(*window, job_.texts.captions);
}

void TForm1::machine_changed() {
    estimate_machine_program(job_.geometry, job_.params.machine);
    show_time_line();
    emit estimate_changed();
}

void TForm1::show_time_line() {
    // Only a field that shows a time line gets the new one; other reports stay as they are.
    const QString label = QString::fromStdString(job_.texts.txt_machining_time);
    QStringList lines = c_.e_opis->text().split('\n');
    if (label.isEmpty() || !lines.back().startsWith(label)) return;
    const std::optional<double> total = machining_total(job_.geometry);
    lines.back() = total ? QString::fromStdString(machining_time_line(job_.texts.txt_machining_time, *total))
                         : label + " \u2014";
    c_.e_opis->setText(lines.join('\n'));
}

void TForm1::Ustawienia1Click() {
    if (ustaw_->exec() == QDialog::Accepted) (void)zapisz_ini(job_, *port_);
}

void TForm1::Pomoc2Click() {
    pomoc_->show();
    pomoc_->raise();
    pomoc_->activateWindow();
}

bool TForm1::run_command(const std::function<void()>& body) {
    if (busy_) {
        QApplication::beep();
        return false;
    }
    show_busy(true);
    port_->reset_cancel();
    std::string failure;
    bool cancelled = false;
    try {
        body();
    } catch (const Cancelled&) {
        cancelled = true;
        port_->kom(caption("cancelled", kCancelledStatus));
    } catch (const std::bad_alloc&) {
        failure = "Not enough memory for this command";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    port_->command_ended();
    show_busy(false);
    // Taken before the review, which may run a command of its own (the simulation).
    const std::optional<PendingReview> review = std::exchange(review_, std::nullopt);
    // A failed command leaves no table worth a view: the bounds were reset for a file not written.
    if (review && failure.empty() && (!cancelled || review->after_cancel)) auto_review(*review);
    show_time_line();
    emit command_ended(job_.geometry.rev);
    if (!failure.empty()) port_->bl(failure);
    for (const std::string& f : std::exchange(background_failures_, {})) port_->bl(f);
    if (close_pending_) {
        close_pending_ = false;
        close();
    }
    return true;
}

void TForm1::show_busy(bool busy) {
    busy_ = busy;
    c_.Edit39->setReadOnly(busy);
    c_.ButtonCancel->setVisible(busy);
    if (busy) {
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        c_.Gauge1->setValue(0);  // no stale figure of the command before
    } else {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

void TForm1::review_after_command(bool set_slider, bool after_cancel) {
    review_ = PendingReview{set_slider, after_cancel};
}

void TForm1::auto_review(const PendingReview& review) {
    if (!job_.params.czy_auto_pokaz_3d) return;
    wylicz_skale(job_.geometry);
    if (review.set_slider) ustaw_trackbar3d(job_.geometry);
    show_3d();
    // With sim_auto the new toolpath is simulated too, as a command the user may cancel.
    if (job_.params.sim_auto && !job_.geometry.tabl_cnc.empty()) form3d_->ButtonSimulateClick();
}

std::string TForm1::caption(const std::string& key, const std::string& fallback) const {
    const auto it = job_.texts.captions.find("velkaro." + key);
    return it == job_.texts.captions.end() ? fallback : it->second;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Esc cancels the running command, unless a dialog of that command (file, message) has it.
    if (busy_ && event->type() == QEvent::KeyPress && !QApplication::activeModalWidget() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        port_->request_cancel();
        return true;
    }
    // The wheel over the picture zooms it instead of scrolling it.
    if (watched == c_.ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    // Leaving the field for another control, not a message box or menu opening over it.
    if (watched == c_.Edit39 && event->type() == QEvent::FocusOut && !busy_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Edit39Exit();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (busy_) {
        // The running command ends at its next check; the window closes right after it.
        port_->request_cancel();
        close_pending_ = true;
        event->ignore();
        return;
    }
    save_placement();
    form3d_->close();
    formfun_->close();
    event->accept();
}

void TForm1::zamknij() {
    if (!busy_) {
        job_.geometry.tabl_cnc.clear();
        job_.geometry.tabl_cnc_tmp.clear();
        job_.geometry.tabltrk.clear();
    }
    close();
}

namespace {
// The control's object, or a logic_error for a pointer the builder never filled, so a control
// missing from a table fails every test instead of leaving its command unreachable.
QObject* built_control(const CommandControl& control) {
    QObject* object = control.action ? static_cast<QObject*>(control.action) : control.button;
    if (!object) throw std::logic_error("a command's menu item or button was never built");
    return object;
}
}  // namespace

void TForm1::on_click(CommandControl control, std::function<void()> handler) {
    (void)built_control(control);
    if (control.action) {
        control.action->setEnabled(true);
        connect(control.action, &QAction::triggered, this, std::move(handler));
    } else {
        control.button->setEnabled(true);
        connect(control.button, &QAbstractButton::clicked, this, std::move(handler));
    }
}

void TForm1::wire(CommandControl control, std::function<void()> command) {
    on_click(control, [this, command = std::move(command)] { run_command(command); });
    built_control(control)->setProperty("built", true);
}

void TForm1::wire_editing(CommandControl control, std::function<void()> command, bool refills_table) {
    wire(control, [this, command = std::move(command), refills_table] {
        struct Refresh {
            TForm1& w;
            ~Refresh() {
                w.live_picture_ = false;
                w.show_picture();
            }
        } refresh{*this};
        live_picture_ = true;
        PictureState& p = job_.picture;
        p.undo.before_edit(p.obraz, p.maxx, p.maxy, refills_table);
        try {
            command();
        } catch (const Cancelled&) {
            p.undo.drop_last();  // a stopped edit has put the picture back itself
            throw;
        }
    });
}

void TForm1::undo() {
    PictureState& p = job_.picture;
    const PictureUndo::Restored r = p.undo.undo(p.obraz, p.maxx, p.maxy);
    if (!r.done) return;
    // The 16-bit samples do not follow an undo.
    drop_deep(job_, *port_);
    show_picture();
    show_sizes();
    if (r.refill_table) wypelnij_tablpkt_obrazkiem(job_, *port_);
}

bool TForm1::is_built(CommandControl control) const {
    return built_control(control)->property("built").toBool();
}

void TForm1::show_picture() {
    c_.Image1->show_bitmap(job_.picture.obraz);
}

void TForm1::show_view(bool stretched) {
    c_.Image1->set_view(stretched, QSize(job_.picture.view_width, job_.picture.view_height));
}

void TForm1::show_sizes() {
    c_.Edit45->setText(QString::number(job_.picture.maxx));
    c_.Edit51->setText(QString::number(job_.picture.maxy));
    const Pxl2mmWynik size = rozmiar_rzezby(job_);
    c_.Edit52->setText(QString::fromStdString(size.x_mm));
    c_.Edit53->setText(QString::fromStdString(size.y_mm));
}

void TForm1::czy_wcztany_obr() {
    const bool loaded = job_.picture.obraz.width() > 0;
    c_.Edycja1->menuAction()->setEnabled(loaded);
    const Qt::CursorShape shape = loaded ? Qt::PointingHandCursor : Qt::ForbiddenCursor;
    for (QToolButton* button :
         {c_.Image13, c_.Image14, c_.ImageFinish, c_.Image15, c_.Image16, c_.Image17, c_.SpeedButton1,
          c_.Image8, c_.Image6, c_.Image7, c_.Image4, c_.Image5, c_.Image2, c_.Image3, c_.Image10, c_.Image9})
        button->setCursor(shape);
}

}  // namespace velkaro::app
