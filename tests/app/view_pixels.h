// Reading frames of the 3D window back: where a model-view point lands on the panel and whether
// a pixel near it has a colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <algorithm>
#include <cstdlib>

namespace velkaro::test {

// The view maps model-view point (x, y) after the camera's shift by (-0.5, -0.5) onto the panel,
// the shorter side spanning -1..1 and a unit as long across as up.
inline QPoint pixel_of(const QImage& image, double x, double y) {
    const double w = image.width(), h = image.height();
    const double nx = (x - 0.5) * std::min(1.0, h / w), ny = (y - 0.5) * std::min(1.0, w / h);
    return {static_cast<int>((nx + 1) / 2 * w), static_cast<int>((1 - ny) / 2 * h)};
}

// True when a pixel within one of `at` has the colour (r, g, b) give or take `tolerance`.
inline bool has_colour(const QImage& image, QPoint at, int r, int g, int b, int tolerance = 3) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = image.pixelColor(at.x() + dx, at.y() + dy);
            if (std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance &&
                std::abs(c.blue() - b) <= tolerance)
                return true;
        }
    return false;
}

}  // namespace velkaro::test
