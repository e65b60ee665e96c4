// The main window's information field: a read-only text of up to two lines, so a command's
// report and the machining-time line under it both show.
#pragma once

#include <QPlainTextEdit>

namespace velkaro::app {

class InfoField : public QPlainTextEdit {
    Q_OBJECT
  public:
    /// An empty read-only field under `parent`, two lines high, its lines not wrapped.
    explicit InfoField(QWidget* parent = nullptr);
    /// Shows `text` from its start; its tooltip holds the whole text, for lines too long to show.
    void setText(const QString& text);
    QString text() const { return toPlainText(); }
    /// A few characters wide and exactly two lines high.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
};

}  // namespace velkaro::app
