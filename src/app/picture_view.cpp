// Converting the working picture for display and painting the visible part of it.
#include "app/picture_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "core/picture/zoom.h"

namespace velkaro::app {

// Copies row by row through one source pointer, so the bitmap's pixels must be width × height
// values in row order with no gaps. The low byte is red, the next green and the third blue, so
// 0x00FF0000 becomes qRgb(0, 0, 255). qRgb makes every pixel opaque.
QImage to_qimage(const Bitmap& bitmap) {
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGB32);
    if (image.isNull()) return image;  // empty picture, or no memory for the copy: nothing shown
    const std::uint32_t* src = bitmap.pixels().data();
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const std::uint32_t c = *src++;
            line[x] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    return image;
}

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setObjectName("Image1");
    // The view has zero size until the first picture arrives, so an empty view takes no room in
    // the scroll box.
    setFixedSize(0, 0);
}

void PictureView::show_bitmap(const Bitmap& bitmap) {
    image_ = to_qimage(bitmap);
    // When stretched, the size set by set_view stays and the new picture is scaled into it.
    if (!stretched_) setFixedSize(image_.size());
    update();
}

void PictureView::set_view(bool stretched, QSize size) {
    stretched_ = stretched;
    setFixedSize(stretched ? size : image_.size());
    update();
}

void PictureView::paintEvent(QPaintEvent* event) {
    if (image_.isNull()) return;
    QPainter painter(this);
    if (stretched_) {
        // The whole picture is scaled onto the widget, but the clip limits drawing to the area
        // being repainted.
        painter.setClipRect(event->rect());
        painter.drawImage(rect(), image_);
        return;
    }
    // At 1:1 the widget is the picture's size, so the same rectangle serves as both source and
    // target. Intersecting with the picture keeps the area inside it.
    const QRect area = event->rect().intersected(image_.rect());
    painter.drawImage(area, image_, area);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    // The widget size and the picture size go to piksel_pod_myszka, so the signal carries picture
    // pixels and not widget coordinates.
    const QPoint at = event->position().toPoint();
    const PikselObrazu p =
        piksel_pod_myszka(at.x(), at.y(), {width(), height()}, image_.width(), image_.height());
    emit pressed(p.x, p.y, event->button());
}

}  // namespace velkaro::app
