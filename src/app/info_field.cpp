// InfoField: a two-line read-only text without scroll bars.
#include "app/info_field.h"

#include <QTextBlock>

namespace velkaro::app {

InfoField::InfoField(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    const int frame = 2 * frameWidth();
    // The height is two line spacings, the 2 px document margin on both sides, the frame on both
    // sides and 2 px more; with a line spacing of 16 and a frame of 1, that is 32 + 4 + 2 + 2 =
    // 40.
    setFixedHeight(2 * fontMetrics().lineSpacing() + 2 * 2 + frame + 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize InfoField::minimumSizeHint() const {
    // Widths are counted in average character widths: 8 as the minimum and 40 as the preferred
    // width. Both hints take the fixed height.
    return {8 * fontMetrics().averageCharWidth(), height()};
}

QSize InfoField::sizeHint() const {
    return {40 * fontMetrics().averageCharWidth(), height()};
}

void InfoField::setText(const QString& text) {
    setPlainText(text);
    // The cursor goes back to the start, so the first characters show rather than the end of a
    // long line.
    moveCursor(QTextCursor::Start);
    setToolTip(text);
}

}  // namespace velkaro::app
