// Converting the working picture for display and painting the visible part of it.
#include "app/picture_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace velkaro::app {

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
    setFixedSize(0, 0);
}

void PictureView::show_bitmap(const Bitmap& bitmap) {
    image_ = to_qimage(bitmap);
    setFixedSize(image_.size());
    update();
}

void PictureView::paintEvent(QPaintEvent* event) {
    if (image_.isNull()) return;
    QPainter painter(this);
    const QRect area = event->rect().intersected(image_.rect());
    painter.drawImage(area, image_, area);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit pressed(at.x(), at.y(), event->button());
}

}  // namespace velkaro::app
