// Drawing on a Bitmap with the toolkit's pixel conventions: a bounding box covers its left and
// top edges but not its right and bottom ones, and a line paints its start but not its end.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/model/bitmap.h"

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

/// A point in pixel units: pixel (i, j) covers [i, i+1) x [j, j+1), its centre is (i + 0.5, j + 0.5).
struct PointD {
    double x = 0;
    double y = 0;
};

/// Which pixels lie inside overlapping rings: odd crossings (alternate) or non-zero winding.
enum class FillRule { alternate, winding };

/// Calls `span(y, x_begin, x_end)` (half-open, rows ascending) for the pixels whose centres lie
/// inside the rings (each closed automatically), clipped to [0, width) x [0, height). Rings with a
/// coordinate that is not finite are skipped.
void polygon_spans(const std::vector<std::vector<PointD>>& rings, FillRule rule, int width, int height,
                   const std::function<void(int y, int x_begin, int x_end)>& span);

/// Half-open pixel runs [x_begin, x_end) of one row.
using Runs = std::vector<std::pair<int, int>>;

/// The same pixels as ascending runs that neither overlap nor touch; empty runs are dropped.
Runs merged_runs(Runs runs);

/// Fills the pixels whose centres lie inside the rings.
void fill_polygon(Bitmap& bmp, const std::vector<std::vector<PointD>>& rings, FillRule rule,
                  std::uint32_t colour);

/// Fills the pixels whose centres lie less than `radius` from (cx, cy).
void fill_disc(Bitmap& bmp, double cx, double cy, double radius, std::uint32_t colour);

/// Paints a pen `width` pixels wide along the path, with round joins and caps: every pixel whose
/// centre is nearer than width / 2 to the path.
void stroke_path(Bitmap& bmp, const std::vector<PointD>& path, bool closed, double width,
                 std::uint32_t colour);

}  // namespace velkaro
