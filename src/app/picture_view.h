// The picture control inside the scroll box: shows the working picture unscaled.
#pragma once

#include <QImage>
#include <QWidget>

#include "core/model/bitmap.h"

namespace velkaro::app {

/// The picture's pixels (0x00BBGGRR) in the toolkit's 32-bit RGB layout.
QImage to_qimage(const Bitmap& bitmap);

/// Shows one picture at 1:1 (the widget takes the picture's size) or stretched to a size of its
/// own; the scroll box scrolls it.
class PictureView : public QWidget {
    Q_OBJECT
  public:
    explicit PictureView(QWidget* parent = nullptr);
    /// Shows `bitmap` (copied); at 1:1 the widget takes its size.
    void show_bitmap(const Bitmap& bitmap);
    /// Stretched: the picture fills `size`; otherwise the view returns to 1:1.
    void set_view(bool stretched, QSize size);
    bool stretched() const { return stretched_; }
    const QImage& image() const { return image_; }

  signals:
    /// A mouse button was pressed over picture pixel (x, y), also on a zoomed view.
    void pressed(int x, int y, Qt::MouseButton button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage image_;
    bool stretched_ = false;
};

}  // namespace velkaro::app
