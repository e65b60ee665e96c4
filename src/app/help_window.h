// TForm_pomoc, the help window: a description of the program and a page with a picture.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QPlainTextEdit;

namespace velkaro::app {

class TForm_pomoc : public QDialog {
    Q_OBJECT
  public:
    /// `werjez` gives the language file's name at every activation.
    explicit TForm_pomoc(std::function<std::string()> werjez);
    /// Refills the description for the current language file's name.
    void form_activate();

  protected:
    bool event(QEvent* event) override;

  private:
    std::function<std::string()> werjez_;
    QPlainTextEdit* Memo4_ = nullptr;  ///< the description
};

}  // namespace velkaro::app
