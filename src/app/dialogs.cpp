// The toolkit's file dialogs and message box behind the Dialogs interface.
#include "app/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace velkaro::app {

namespace {

// Shared by open_file and save_file, which differ only in the accept mode; the chosen file comes
// back through to_path, and cancelling gives an empty path.
std::filesystem::path run_file_dialog(QWidget* parent, const FileRequest& request,
                                      QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // An open dialog accepts only a file that exists, while a save dialog accepts any name,
    // including one not yet on disk.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The commands' "Name|patterns" filter is first turned into the toolkit's ";;"-joined form,
    // then split back into one entry per group.
    dialog.setNameFilters(dialog_filter(request.filter).split(";;"));
    dialog.setDefaultSuffix(request.default_ext);
    // A start folder that does not exist is skipped, so the dialog keeps its own starting folder.
    if (!request.start_folder.isEmpty() && QDir(request.start_folder).exists())
        dialog.setDirectory(request.start_folder);
    if (!request.proposed_name.isEmpty()) {
        const QFileInfo proposed(request.proposed_name);
        // A proposed name with an absolute, existing folder (as in folder + "/" + name) overrides
        // the start folder; only its file-name part goes into the name field.
        if (proposed.isAbsolute() && proposed.dir().exists()) dialog.setDirectory(proposed.dir());
        dialog.selectFile(proposed.fileName());
    }
    // An accept with nothing selected is treated like a cancel, so callers only have to test for
    // an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return to_path(dialog.selectedFiles().front());
}

}  // namespace

std::filesystem::path QtDialogs::open_file(QWidget* parent, const FileRequest& request) {
    return run_file_dialog(parent, request, QFileDialog::AcceptOpen);
}

std::filesystem::path QtDialogs::save_file(QWidget* parent, const FileRequest& request) {
    return run_file_dialog(parent, request, QFileDialog::AcceptSave);
}

void QtDialogs::message(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Velkaro"));
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

// Works on pairs. For "Bitmapy (*.bmp)|*.bmp" the patterns become "*.bmp *.BMP" and the
// description loses its own " (*.bmp)", giving "Bitmapy (*.bmp *.BMP)".
QString dialog_filter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList entries;
    // The loop stops while i + 1 is still below the count, so a trailing description without
    // patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        // This loop walks a copy because patterns grows inside it; a pattern with no lower-case
        // letters, such as "*.*", is not added twice.
        for (const QString& pattern : QStringList(patterns))
            if (pattern.toUpper() != pattern) patterns << pattern.toUpper();
        // A description that names its patterns already ("Bitmapy (*.bmp)") gets them only once.
        QString description = parts[i];
        const qsizetype open = description.lastIndexOf(" (");
        // Requiring open > 0 keeps a description that starts with " (" whole.
        if (open > 0 && description.endsWith(')')) description.truncate(open);
        entries << description + " (" + patterns.join(' ') + ")";
    }
    return entries.join(";;");
}

std::filesystem::path to_path(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // The bytes are handed over as a u8string, so the path reads them as UTF-8 whatever the
    // platform's native encoding is.
    return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
}

// This is the inverse of to_path, reading the path's UTF-8 form back into a QString.
QString from_path(const std::filesystem::path& path) {
    const std::u8string bytes = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size()));
}

}  // namespace velkaro::app
