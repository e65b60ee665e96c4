// TForm1, the main window: owns the job, builds the controls and runs every command.
#pragma once

#include <QAction>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/dialogs.h"
#include "app/info_field.h"
#include "app/qt_ui_port.h"
#include "core/model/job.h"

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QFrame;

namespace velkaro {
struct Pxl2mmWynik;
}

namespace velkaro::app {

class PictureView;
class TForm_pomoc;
class TForm_ustaw;
class TForm_3d;
class TForm_fun;

/// The window's controls, each filled by the builder and carrying its designer objectName (the
/// same as its member name, except `status`, "StatusBar1").
struct MainControls {
    QMenu* Plik1 = nullptr;
    QAction* Wczytajbmp1 = nullptr;
    QAction* Zapiszbmp1 = nullptr;
    QAction* Wczytajstl1 = nullptr;
    QAction* Importcnc1 = nullptr;
    QAction* ImportXYZ1 = nullptr;
    QAction* ImportPLT1 = nullptr;
    QAction* SaveCNC1 = nullptr;
    QAction* Roughing1 = nullptr;   ///< roughing with a second cutter
    QAction* Finishing1 = nullptr;  ///< finishing by scallop height
    QMenu* Edycja1 = nullptr;
    QAction* Cofnij1 = nullptr;
    QAction* Zamienaskalszaroci1 = nullptr;
    QAction* Odwrkolory1 = nullptr;
    QAction* Zamienaczrnobio1 = nullptr;
    QAction* ConvertnowhiteblackZamienaBWNiebiua1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* Wyostrz1 = nullptr;
    QAction* ylkokrawdzie1 = nullptr;
    QAction* Zamiewkafelek1 = nullptr;
    QAction* Zamienawcinitykafelek1 = nullptr;
    QAction* Usukolorszary1 = nullptr;
    QAction* Usuwszystkooprczszarego1 = nullptr;
    QAction* Usuwybranykolor1 = nullptr;
    QAction* Usuwybranykolorwewszytkichjasnociach1 = nullptr;
    QAction* Ustawienia1 = nullptr;
    QAction* Pomoc2 = nullptr;
    QAction* Koniec1 = nullptr;
    QMenu* pm = nullptr;  ///< the picture's pop-up menu
    QAction* Gumka1 = nullptr;
    QAction* rysuj1 = nullptr;
    QAction* Pobierzkolor1 = nullptr;
    QAction* EraseselectedcolorUsuwybranykolor1 = nullptr;
    QToolButton* Image2 = nullptr;       ///< Color 2 gray
    QToolButton* Image3 = nullptr;       ///< Negation
    QToolButton* Image4 = nullptr;       ///< zoom in
    QToolButton* Image5 = nullptr;       ///< zoom out
    QToolButton* Image6 = nullptr;       ///< 1:1
    QToolButton* Image7 = nullptr;       ///< MAX
    QToolButton* Image8 = nullptr;       ///< OPT
    QToolButton* Image9 = nullptr;       ///< contours
    QToolButton* Image10 = nullptr;      ///< brightness to black and white
    QToolButton* Image11 = nullptr;      ///< open picture
    QToolButton* Image12 = nullptr;      ///< exit
    QToolButton* Image13 = nullptr;      ///< g-code 3D
    QToolButton* Image14 = nullptr;      ///< g-code 2.5D
    QToolButton* ImageRough = nullptr;   ///< roughing
    QToolButton* Image15 = nullptr;      ///< cloud of points
    QToolButton* Image16 = nullptr;      ///< PLY
    QToolButton* Image17 = nullptr;      ///< STL
    QToolButton* Image18 = nullptr;      ///< cut black areas
    QToolButton* ImageFinish = nullptr;  ///< finishing by scallop height
    QScrollArea* ScrollBox1 = nullptr;
    PictureView* Image1 = nullptr;
    QLineEdit* Edit39 = nullptr;  ///< mm/1pxl
    QLineEdit* Edit45 = nullptr;  ///< X pxl
    QLineEdit* Edit51 = nullptr;  ///< Y pxl
    QLineEdit* Edit52 = nullptr;  ///< X mm
    QLineEdit* Edit53 = nullptr;  ///< Y mm
    InfoField* e_opis = nullptr;  ///< a command's report, and the machining time under it
    QProgressBar* Gauge1 = nullptr;
    QFrame* Shape1 = nullptr;             ///< selected colour
    QFrame* Shape2 = nullptr;             ///< its grey
    QToolButton* SpeedButton1 = nullptr;  ///< 3D preview
    QToolButton* SpeedButton2 = nullptr;  ///< "?"
    QLabel* status = nullptr;
    QPushButton* ButtonCancel = nullptr;  ///< shown while a command runs; does what Esc does
};

/// A menu item or a button that runs a command: exactly one of the two pointers is set.
struct CommandControl {
    CommandControl(QAction* item) : action(item) {}
    CommandControl(QAbstractButton* b) : button(b) {}
    QAction* action = nullptr;
    QAbstractButton* button = nullptr;
};

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    /// Builds the window and runs the start-up sequence with `program_folder` as the program's
    /// folder (folders, defaults, settings file).
    explicit TForm1(const std::filesystem::path& program_folder,
                    std::unique_ptr<Dialogs> dialogs = std::make_unique<QtDialogs>(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    Job& job() { return job_; }
    QtUiPort& ui() { return *port_; }
    Dialogs& dialogs() { return *dialogs_; }
    const MainControls& controls() const { return c_; }
    TForm_ustaw& ustaw() { return *ustaw_; }
    TForm_pomoc& pomoc() { return *pomoc_; }
    /// Replaces the dialogs (tests answer them from a script).
    void set_dialogs(std::unique_ptr<Dialogs> dialogs);

    /// Activation: the first time applies the language file and loads the code lists; every
    /// time refreshes the picture-dependent controls.
    void form_activate();
    /// Runs a job command: refused with a beep while another runs; Esc cancels it; a
    /// velkaro::Error ends it with its message. Returns false when refused.
    bool run_command(const std::function<void()>& body);
    bool busy() const { return busy_; }
    /// "Auto review 3D": once the running command ends (not by a failure; by a cancel only when
    /// `after_cancel`), and when the job asks for it, the scale is derived from the bounds, the
    /// slider set over the toolpath when `set_slider`, and the 3D window shown.
    void review_after_command(bool set_slider, bool after_cancel);
    /// Takes back review_after_command: the command reported a failure of its own.
    void drop_review() { review_.reset(); }

    /// Connects the menu item or button `control` to `command`, run through run_command, and
    /// marks it as built (enabled, and taken into account by the menus' enabling rules). Throws
    /// std::logic_error when `control` is null (a control the builder did not make).
    void wire(CommandControl control, std::function<void()> command);
    /// wire() for a command that changes the working picture: the view shows the picture as the
    /// command runs and again when it ends, finished or not; the picture before it is kept for
    /// undo, with `refills_table` telling whether the command refilled the per-pixel table.
    void wire_editing(CommandControl control, std::function<void()> command, bool refills_table = false);
    /// True once `control` was wired; throws std::logic_error as wire() does.
    bool is_built(CommandControl control) const;

    /// Shows the working picture again (after a command changed its pixels or size).
    void show_picture();
    /// The size fields: pixels from maxx/maxy, millimetres from maxx/maxy × coile.
    void show_sizes();
    /// The picture-dependent look: the "Edycja (edit)" menu and the tool cursors.
    void czy_wcztany_obr();
    /// The caption texts of the language file on the controls of every window.
    void apply_language();
    /// The language file's text `key` of the program's own section, or `fallback`.
    std::string caption(const std::string& key, const std::string& fallback) const;
    /// The settings window shows the job's parameters, the mm/1pxl field coile, and the language
    /// file werjez is loaded and applied.
    void przypiszzini();
    /// The picture control at the job's view size: stretched, or at the bitmap's own size (1:1).
    void show_view(bool stretched);
    /// Opens a file dropped onto the window with the menu command for its kind, as if chosen in
    /// that command's dialog; false when no command opens such a file.
    bool open_dropped_file(const QString& file);
    /// Takes back the last picture edit or mouse stroke, if any; the Edit menu's "Undo" runs it
    /// as a command.
    void undo();
    /// Empties the toolpath tables and closes the window.
    void zamknij();
    /// The 3D window and the toolpath functions window, created with the main window.
    TForm_3d& form_3d() { return *form3d_; }
    TForm_fun& form_fun() { return *formfun_; }
    /// Shows the 3D window with the boxes and slider the job holds.
    void show_3d();

  signals:
    /// A command ended, finished or not; `revisions` are the tables' revisions after it, so a
    /// window rebuilds only what a changed table shows.
    void command_ended(const velkaro::TableRevisions& revisions);
    /// The machining-time estimate changed outside a command (new machine figures).
    void estimate_changed();

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// Enables the menu item or button `control` and runs `handler` on a click; throws as wire()
    /// does.
    void on_click(CommandControl control, std::function<void()> handler);
    void build_menus();
    void build_central();
    QWidget* build_bottom(QWidget* parent);
    void connect_shell();
    void Edit39Change();
    void Edit39Exit();
    void show_pxl2mm(const Pxl2mmWynik& result);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Plik1Click();
    void Ustawienia1Click();
    void Pomoc2Click();
    void FormMouseWheel(int delta, Qt::KeyboardModifiers modifiers);
    void FormKeyDown(QKeyEvent* event);
    void restore_placement();
    void save_placement() const;
    void show_busy(bool busy);
    struct PendingReview {
        bool set_slider = false;
        bool after_cancel = false;
    };
    void auto_review(const PendingReview& review);
    /// Estimates the program again with the job's machine and shows the new times.
    void machine_changed();
    /// The information field's machining-time line, where it shows one, shows the present
    /// estimate ("—" when none is known any more).
    void show_time_line();
    /// A durable copy written in the background failed: shown at once, or when the running
    /// command ends.
    void background_failure(const std::string& failure);

    Job job_;
    std::unique_ptr<Dialogs> dialogs_;
    MainControls c_;
    std::unique_ptr<QtUiPort> port_;
    std::unique_ptr<TForm_pomoc> pomoc_;
    std::unique_ptr<TForm_ustaw> ustaw_;
    bool czy1aktyw_ = true;
    bool busy_ = false;
    bool close_pending_ = false;
    bool live_picture_ = false;  ///< a picture command runs: pumps refresh the view now and then
    QElapsedTimer last_live_refresh_;
    std::optional<PendingReview> review_;
    std::vector<std::string> background_failures_;  ///< kept while a command runs
    std::unique_ptr<TForm_3d> form3d_;
    std::unique_ptr<TForm_fun> formfun_;
};

/// Wires the commands of each subsystem onto the window's controls.
void connect_picture_commands(TForm1& w);
void connect_editing_commands(TForm1& w);
void connect_relief_commands(TForm1& w);
void connect_formats_commands(TForm1& w);
void connect_paths_commands(TForm1& w);
void connect_view_commands(TForm1& w);

}  // namespace velkaro::app
