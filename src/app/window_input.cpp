// TForm1's wheel and keypad zoom, dropped files, and the window's place and the 3D view's
// "Z colours" and "Carved" kept in window.ini.
#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QWheelEvent>

#include "app/file_drop.h"
#include "app/main_window.h"
#include "app/view/form_3d.h"
#include "core/picture/zoom.h"

namespace velkaro::app {

namespace {

// Answers the first file question with the dropped file, so the menu command opens it the way
// it opens a chosen one; every other question goes to the real dialogs.
class DroppedFile : public Dialogs {
  public:
    // Holds the wrapped dialogs by reference, so they must outlive this object.
    DroppedFile(Dialogs& inner, std::filesystem::path file) : inner_(inner), file_(std::move(file)) {}
    std::filesystem::path open_file(QWidget* parent, const FileRequest& request) override {
        if (file_.empty()) return inner_.open_file(parent, request);
        // std::exchange hands out the file and empties it, so only the first open question gets it
        // and later ones reach the inner dialogs.
        return std::exchange(file_, {});
    }
    std::filesystem::path save_file(QWidget* parent, const FileRequest& request) override {
        return inner_.save_file(parent, request);
    }
    void message(QWidget* parent, const QString& text) override { inner_.message(parent, text); }

  private:
    Dialogs& inner_;
    std::filesystem::path file_;
};

QString placement_file(const Job& job) {
    return QString::fromStdString(job.folders.katgl) + "/window.ini";
}

// Anything other than exactly one URL that names a local file gives an empty string.
QString dropped_file(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    return data->urls().front().toLocalFile();
}

}  // namespace

void TForm1::FormMouseWheel(int delta, Qt::KeyboardModifiers modifiers) {
    PictureState& p = job_.picture;
    // The new view size is worked out from the current one and the wheel delta; the shift flag is
    // set only when Shift is the sole modifier.
    const RozmiarWidoku r = kolko(rozmiar_widoku(p), delta, modifiers == Qt::ShiftModifier);
    p.view_width = r.w;
    p.view_height = r.h;
    show_view(true);
}

void TForm1::FormKeyDown(QKeyEvent* event) {
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // Only keypad plus and minus are handled; every other key is left unaccepted for the base
    // class.
    if (!keypad || (event->key() != Qt::Key_Plus && event->key() != Qt::Key_Minus)) return;
    // Accepted before the picture check, so the key is used up even when there is no picture to
    // zoom.
    event->accept();
    if (job_.picture.obraz.empty()) return;
    PictureState& p = job_.picture;
    const RozmiarWidoku r = klawisz(rozmiar_widoku(p), event->key() == Qt::Key_Plus);
    p.view_width = r.w;
    p.view_height = r.h;
    show_view(true);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Cleared first, so that isAccepted afterwards tells whether FormKeyDown took the key.
    event->ignore();
    FormKeyDown(event);
    if (!event->isAccepted()) QMainWindow::keyPressEvent(event);
}

void TForm1::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    // With Shift some systems turn the wheel sideways; either direction counts.
    FormMouseWheel(angle.y() != 0 ? angle.y() : angle.x(), event->modifiers());
    event->accept();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted when the file's kind has a command; whether that command is enabled is
    // checked only on the drop.
    if (drop_command(dropped_file(event->mimeData()))) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    if (open_dropped_file(dropped_file(event->mimeData()))) event->acceptProposedAction();
}

bool TForm1::open_dropped_file(const QString& file) {
    QAction* MainControls::*const command = drop_command(file);
    QAction* action = command ? c_.*command : nullptr;
    // A file with no command, or one whose command is disabled, is refused, and the drop is then
    // not accepted.
    if (!action || !action->isEnabled()) return false;
    // The real dialogs are moved out and wrapped for the one triggered command, with the port
    // pointed at the wrapper; both are restored after the trigger returns.
    std::unique_ptr<Dialogs> own = std::move(dialogs_);
    dialogs_ = std::make_unique<DroppedFile>(*own, to_path(file));
    port_->set_dialogs(*dialogs_);
    action->trigger();
    dialogs_ = std::move(own);
    port_->set_dialogs(*dialogs_);
    return true;
}

void TForm1::restore_placement() {
    // Not job settings: the window's place lives in a file of its own beside kyv.ini.
    const QSettings file(placement_file(job_), QSettings::IniFormat);
    // Missing keys fall back to Z colours on and Carved off.
    form3d_->controls().CheckBoxZColour->setChecked(file.value("view3d/z_colours", true).toBool());
    form3d_->controls().CheckBoxCarved->setChecked(file.value("view3d/carved", false).toBool());
    // Without stored geometry, or when it cannot be applied, the window is centred on the primary
    // screen's available area.
    if (restoreGeometry(file.value("window/geometry").toByteArray())) return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::save_placement() const {
    QSettings file(placement_file(job_), QSettings::IniFormat);
    file.setValue("window/geometry", saveGeometry());
    file.setValue("view3d/z_colours", form3d_->controls().CheckBoxZColour->isChecked());
    file.setValue("view3d/carved", form3d_->controls().CheckBoxCarved->isChecked());
}

}  // namespace velkaro::app
