// TForm_pomoc: the description is chosen afresh at each activation, the picture is drawn once.
#include "app/help_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/settings/help_text.h"

namespace velkaro::app {

namespace {

// The second page's picture: a relief of rings cut into a block, in shades of grey.
QPixmap relief_picture() {
    // Eight filled ellipses, largest first, so each smaller and lighter one lies on top. Each ring
    // is inset 14 px a side and is 25 grey levels lighter: ring 0 is (40,10,240,220) at grey 40,
    // and ring 7 is (138,108,44,24) at grey 215.
    QPixmap pixmap(320, 240);
    pixmap.fill(QColor(235, 235, 235));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (int ring = 0; ring < 8; ++ring) {
        const int inset = ring * 14;
        const int grey = 40 + ring * 25;
        p.setBrush(QColor(grey, grey, grey));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(40 + inset, 10 + inset, 240 - 2 * inset, 220 - 2 * inset));
    }
    p.setPen(QPen(Qt::darkBlue, 2));
    // Drawn over the rings: fourteen blue lines, at y = 20, 36, … 228.
    for (int y = 20; y < 230; y += 16) p.drawLine(20, y, 300, y);
    return pixmap;
}

}  // namespace

// werjez_ is only called in form_activate, so a language file chosen after construction still
// picks the description.
TForm_pomoc::TForm_pomoc(std::function<std::string()> werjez) : werjez_(std::move(werjez)) {
    setObjectName("TForm_pomoc");
    setWindowTitle("Pomoc");
    setModal(false);
    auto* outer = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageControl1");
    // The pages are created without a parent; addTab takes them over.
    auto* about = new QWidget;
    about->setObjectName("TabSheet4");
    auto* about_layout = new QVBoxLayout(about);
    Memo4_ = new QPlainTextEdit(about);
    Memo4_->setObjectName("Memo4");
    Memo4_->setReadOnly(true);
    about_layout->addWidget(Memo4_);
    auto* author = new QWidget;
    author->setObjectName("TabSheet5");
    auto* author_layout = new QVBoxLayout(author);
    auto* image = new QLabel(author);
    image->setObjectName("Image1");
    // The picture is drawn once, here, and is stretched to the label's size.
    image->setPixmap(relief_picture());
    image->setScaledContents(true);
    image->setAlignment(Qt::AlignCenter);
    author_layout->addWidget(image);
    pages->addTab(about, QString::fromUtf8("O programie"));
    pages->addTab(author, QString::fromUtf8("O autorze"));
    // The window opens on the second page.
    pages->setCurrentWidget(author);
    outer->addWidget(pages, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = new QPushButton(QString::fromUtf8("Zamknij"), this);
    close->setObjectName("BitBtn1");
    // Closing only hides the window, so the next show reuses the same window and its pages.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    bottom->addWidget(close);
    outer->addLayout(bottom);
    resize(471, 444);
    // The window cannot be made smaller than its starting size.
    setMinimumSize(471, 444);
}

bool TForm_pomoc::event(QEvent* event) {
    // Showing stands in for activation where no window manager activates windows.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) form_activate();
    // The event still goes to the base class, so the dialog's own handling of activation and
    // showing goes on.
    return QDialog::event(event);
}

void TForm_pomoc::form_activate() {
    QStringList lines;
    // The whole description is rebuilt on every call, one line per string from tekst_pomocy.
    for (const std::string& line : tekst_pomocy(werjez_())) lines << QString::fromStdString(line);
    Memo4_->setPlainText(lines.join('\n'));
}

}  // namespace velkaro::app
