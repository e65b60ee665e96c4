// Drawing on a Bitmap with the toolkit's pixel conventions: a bounding box covers its left and
// top edges but not its right and bottom ones, and a line paints its start but not its end.
#pragma once

#include <cstdint>
#include <vector>

#include "core/picture/bitmap.h"

namespace velkaro {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

/// Fills the pixels x1 <= x < x2, y1 <= y < y2 (corners in either order); clipped to the picture.
void fill_rect(Bitmap& bmp, int x1, int y1, int x2, int y2, std::uint32_t colour);

/// Inverts (colour ^ 0xFFFFFF) the same pixels fill_rect would fill.
void invert_rect(Bitmap& bmp, int x1, int y1, int x2, int y2);

/// Fills the ellipse inscribed in the box of fill_rect: every pixel whose centre lies inside it.
void fill_ellipse(Bitmap& bmp, int x1, int y1, int x2, int y2, std::uint32_t colour);

/// A one-pixel line from (x1, y1) up to but not including (x2, y2).
void line(Bitmap& bmp, int x1, int y1, int x2, int y2, std::uint32_t colour);

/// Lines through the points in order; the last point itself is not painted.
void polyline(Bitmap& bmp, const std::vector<Point>& pts, std::uint32_t colour);

}  // namespace velkaro
