// The questions the main window asks a user: file dialogs and message boxes, replaceable by tests.
#pragma once

#include <QString>
#include <filesystem>

class QWidget;

namespace velkaro::app {

/// What a file dialog needs: a starting folder or a proposed name, a filter and a default extension.
struct FileRequest {
    QString start_folder;   ///< folder the dialog opens in; ignored when it does not exist
    QString proposed_name;  ///< proposed file name (save dialogs), with or without a folder
    QString filter;         ///< "Description|*.a;*.b|Other|*.c" as the commands write it
    QString default_ext;    ///< extension without the dot, added when the user typed none
};

/// The user's answers; the window holds one and tests put in a scripted one.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    /// The chosen existing file, or an empty path when the user cancelled.
    virtual std::filesystem::path open_file(QWidget* parent, const FileRequest& request) = 0;
    /// The chosen target file, or an empty path when the user cancelled.
    virtual std::filesystem::path save_file(QWidget* parent, const FileRequest& request) = 0;
    /// A modal message with one OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
};

/// The toolkit's own dialogs.
class QtDialogs : public Dialogs {
  public:
    std::filesystem::path open_file(QWidget* parent, const FileRequest& request) override;
    std::filesystem::path save_file(QWidget* parent, const FileRequest& request) override;
    void message(QWidget* parent, const QString& text) override;
};

/// "Name|*.a;*.b|..." turned into the toolkit's "Name (*.a *.b *.A *.B);;..." form; upper-case
/// patterns are added because file names on this system are case-sensitive.
QString dialog_filter(const QString& filter);

/// A filesystem path from a dialog's text, and back.
std::filesystem::path to_path(const QString& text);
QString from_path(const std::filesystem::path& path);

}  // namespace velkaro::app
