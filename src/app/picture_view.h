// The picture control inside the scroll box: shows the working picture unscaled.
#pragma once

#include <QImage>
#include <QWidget>

#include "core/model/bitmap.h"

namespace velkaro::app {

/// The picture's pixels (0x00BBGGRR) in the toolkit's 32-bit RGB layout.
QImage to_qimage(const Bitmap& bitmap);

/// Shows one picture at 1:1; the widget takes the picture's size so the scroll box scrolls it.
class PictureView : public QWidget {
    Q_OBJECT
  public:
    explicit PictureView(QWidget* parent = nullptr);
    /// Shows `bitmap` (copied) and takes its size.
    void show_bitmap(const Bitmap& bitmap);
    const QImage& image() const { return image_; }

  signals:
    /// A mouse button was pressed at picture pixel (x, y).
    void pressed(int x, int y, Qt::MouseButton button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage image_;
};

}  // namespace velkaro::app
