// The shapes a metafile draws, as pixel outlines, and their painting with a pen and a brush the
// way the metafile's system draws them: a shape's box covers its left and top pixels but not its
// right and bottom ones, and a one-pixel pen runs along the shape's own border pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/bitmap.h"
#include "core/picture/draw.h"

namespace velkaro {

/// A box in pixel units, x1 < x2 and y1 < y2.
struct BoxD {
    double x1, y1, x2, y2;
};

struct ShapeStyle {
    std::optional<std::uint32_t> brush;  ///< fill colour; none for a hollow brush
    const Bitmap* pattern = nullptr;     ///< with a brush: fill with this picture tiled from (0, 0)
    std::optional<std::uint32_t> pen;    ///< outline colour; none for a null pen
    double pen_width = 1;                ///< pixels, at least 1
    std::vector<int> dashes;             ///< a one-pixel pen's pattern: pixels on, off, on, ...; empty: solid
};

/// Paints the brush (colour or pattern) over pixels x_begin <= x < x_end of row y.
void paint_brush_run(Bitmap& bmp, int y, int x_begin, int x_end, const ShapeStyle& style);

/// The ellipse inscribed in `box` shrunk by `inset` on every side.
std::vector<PointD> ellipse_outline(const BoxD& box, double inset);

/// `box` with corners rounded by ellipses `corner_w` x `corner_h`, shrunk by `inset`.
std::vector<PointD> round_rect_outline(const BoxD& box, double corner_w, double corner_h, double inset);

/// Points along the ellipse of ellipse_outline from parametric angle `from` over `sweep` radians
/// (y downwards: a negative sweep turns counterclockwise on screen).
std::vector<PointD> ellipse_arc(const BoxD& box, double inset, double from, double sweep);

/// Paints a closed shape: the brush over the pixels whose centres lie inside `outline`, then the pen,
/// one pixel wide over the border pixels of that inside, wider along `pen_path`.
void paint_closed_shape(Bitmap& bmp, const std::vector<PointD>& outline, const std::vector<PointD>& pen_path,
                        const ShapeStyle& style);

/// Paints the pen along a path through pixel centres (pixel i at i + 0.5). A one-pixel pen draws lines
/// from pixel to pixel and leaves out the end point of an open path.
void paint_path(Bitmap& bmp, const std::vector<PointD>& path, bool closed, const ShapeStyle& style);

}  // namespace velkaro
