// Outlines of ellipses, rounded rectangles and arcs, and the pen-and-brush painting of shapes.
#include "core/picture/wmf_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velkaro {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Enough segments that the polygon stays within a tenth of a pixel of the curve.
int segments_for(double radius, double sweep) {
    // A full turn gets 8√radius + 16 segments, and an arc gets its share of those plus 2, kept in
    // 2..4096: radius 100 over a quarter turn gives 96 × 0.25 + 2 = 26.
    const double full = 8 * std::sqrt(std::max(radius, 0.0)) + 16;
    return std::clamp(static_cast<int>(full * std::abs(sweep) / kTwoPi) + 2, 2, 4096);
}

struct Ellipse {
    double cx, cy, rx, ry;
};

// Box x 0..10 with inset 0.5 gives centre 5 and radius 4.5; a radius never goes below 0.
Ellipse inscribed(const BoxD& box, double inset) {
    return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2, std::max((box.x2 - box.x1) / 2 - inset, 0.0),
            std::max((box.y2 - box.y1) / 2 - inset, 0.0)};
}

// Appends n + 1 evenly spaced points with both ends of the sweep included, so a full turn ends on
// its first point.
void append_arc(std::vector<PointD>& out, const Ellipse& e, double from, double sweep) {
    const int n = segments_for(std::max(e.rx, e.ry), sweep);
    for (int k = 0; k <= n; ++k) {
        const double t = from + sweep * k / n;
        out.push_back({e.cx + e.rx * std::cos(t), e.cy + e.ry * std::sin(t)});
    }
}

// The pixels of merged runs whose left and right neighbours are in them too.
Runs eroded(const Runs& s) {
    // Runs are half-open: [3, 8) keeps [4, 7), and a run of one or two pixels leaves nothing.
    Runs out;
    for (auto [a, b] : s)
        if (b - a > 2) out.emplace_back(a + 1, b - 1);
    return out;
}

// The pixels in both of two merged run lists.
Runs intersect(const Runs& p, const Runs& q) {
    Runs out;
    // Both lists are sorted; the run that ends first is passed, since the other may still overlap
    // the next run of its list.
    for (std::size_t i = 0, j = 0; i < p.size() && j < q.size();) {
        const int a = std::max(p[i].first, q[j].first), b = std::min(p[i].second, q[j].second);
        if (a < b) out.emplace_back(a, b);
        (p[i].second < q[j].second ? i : j)++;
    }
    return out;
}

// The pixels of merged runs p that are not in merged runs q.
Runs subtract(const Runs& p, const Runs& q) {
    Runs out;
    // j only moves forward: a q run that ends before one sorted p run also ends before every later
    // one.
    std::size_t j = 0;
    for (auto [a, b] : p) {
        while (j < q.size() && q[j].second <= a) ++j;
        // p [0, 10) less q [2, 4), [6, 7) emits [0, 2) and [4, 6) here, then [7, 10) below.
        for (std::size_t k = j; k < q.size() && q[k].first < b; ++k) {
            if (q[k].first > a) out.emplace_back(a, q[k].first);
            a = std::max(a, q[k].second);
        }
        if (a < b) out.emplace_back(a, b);
    }
    return out;
}

}  // namespace

void paint_brush_run(Bitmap& bmp, int y, int x_begin, int x_end, const ShapeStyle& style) {
    if (!style.brush || y < 0 || y >= bmp.height()) return;
    if (style.pattern == nullptr || style.pattern->empty()) {
        fill_rect(bmp, x_begin, y, x_end, y + 1, *style.brush);
        return;
    }
    const Bitmap& p = *style.pattern;
    // The pattern is indexed by picture coordinates modulo its size, so tiles line up from (0, 0)
    // across shapes.
    for (int x = std::max(x_begin, 0); x < std::min(x_end, bmp.width()); ++x)
        bmp.set_pixel(x, y, p.pixel(x % p.width(), y % p.height()));
}

std::vector<PointD> ellipse_outline(const BoxD& box, double inset) {
    std::vector<PointD> out;
    append_arc(out, inscribed(box, inset), 0, kTwoPi);
    out.pop_back();  // the last point repeats the first
    return out;
}

std::vector<PointD> round_rect_outline(const BoxD& box, double corner_w, double corner_h, double inset) {
    const double x1 = box.x1 + inset, y1 = box.y1 + inset, x2 = box.x2 - inset, y2 = box.y2 - inset;
    // Half the corner size, capped by the box, less the inset, and at most half the shrunk side:
    // box 0..20, corner_w 8, inset 0.5 gives a = 3.5.
    const double a =
        std::clamp(std::min(corner_w, box.x2 - box.x1) / 2 - inset, 0.0, std::max((x2 - x1) / 2, 0.0));
    const double b =
        std::clamp(std::min(corner_h, box.y2 - box.y1) / 2 - inset, 0.0, std::max((y2 - y1) / 2, 0.0));
    if (a == 0 || b == 0) return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    const double pi = std::numbers::pi;
    std::vector<PointD> out;
    // The quarters go top-left, top-right, bottom-right, bottom-left, clockwise on screen since y
    // grows downwards; each straight side joins one arc's end to the next arc's start.
    append_arc(out, {x1 + a, y1 + b, a, b}, pi, pi / 2);
    append_arc(out, {x2 - a, y1 + b, a, b}, 1.5 * pi, pi / 2);
    append_arc(out, {x2 - a, y2 - b, a, b}, 0, pi / 2);
    append_arc(out, {x1 + a, y2 - b, a, b}, pi / 2, pi / 2);
    return out;
}

std::vector<PointD> ellipse_arc(const BoxD& box, double inset, double from, double sweep) {
    std::vector<PointD> out;
    append_arc(out, inscribed(box, inset), from, sweep);
    return out;
}

// A one-pixel line from a to b (b left out) in the pen's pattern, which runs on from `phase`
// pixels; only the steps that land inside the picture are visited.
void dashed_line(Bitmap& bmp, Point a, Point b, const ShapeStyle& style, std::int64_t& phase) {
    const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    std::int64_t period = 0;
    for (int d : style.dashes) period += d;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t start = x_major ? a.x : a.y, step = (x_major ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t size = x_major ? bmp.width() : bmp.height();
    // These are the steps whose major coordinate lies in the picture, with b left out: start -5,
    // step +1, width 100 gives lo = 5, hi = min(n - 1, 104).
    const std::int64_t lo = std::max<std::int64_t>(0, step > 0 ? -start : start - (size - 1));
    const std::int64_t hi = std::min<std::int64_t>(n - 1, step > 0 ? size - 1 - start : start);
    for (std::int64_t k = lo; k <= hi; ++k) {
        // With dashes {3, 2} the period is 5; place 4 lands in part 1, an off part, so that step
        // is skipped.
        std::int64_t at = (phase + k) % period;
        std::size_t part = 0;
        while (at >= style.dashes[part]) at -= style.dashes[part++];
        if (part % 2 != 0) continue;
        const double t = double(k) / double(n);
        bmp.set_pixel(static_cast<int>(std::floor(a.x + t * dx + 0.5)),
                      static_cast<int>(std::floor(a.y + t * dy + 0.5)), *style.pen);
    }
    // The phase moves on by the whole segment, clipped steps included, so the pattern continues
    // across the path.
    phase = (phase + n) % period;
}

void paint_closed_shape(Bitmap& bmp, const std::vector<PointD>& outline, const std::vector<PointD>& pen_path,
                        const ShapeStyle& style) {
    const bool thin_pen = style.pen && style.pen_width <= 1 && style.dashes.empty();
    if ((style.brush || thin_pen) && !outline.empty()) {
        // Runs over the shape's box with one pixel of margin, so the border test sees outside
        // neighbours; cell (x, y) of the runs is picture pixel (x + x0, y + y0).
        double min_x = outline[0].x, max_x = min_x, min_y = outline[0].y, max_y = min_y;
        for (const PointD& p : outline) {
            min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
            min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
        }
        // A NaN or infinite coordinate returns at once, so not even the pen is painted.
        if (!std::isfinite(min_x + max_x + min_y + max_y)) return;
        // Clamping to -1..size keeps the grid within one pixel past the picture and keeps the int
        // conversion defined.
        const auto limit = [](double v, int size) {
            return static_cast<int>(std::clamp(v, -1.0, double(size)));
        };
        const int x0 = limit(std::floor(min_x) - 1, bmp.width()),
                  x1 = limit(std::ceil(max_x) + 1, bmp.width());
        const int y0 = limit(std::floor(min_y) - 1, bmp.height()),
                  y1 = limit(std::ceil(max_y) + 1, bmp.height());
        // An outline with x over 2.3..7.6 gives x0 = 1, x1 = 9 and w = 9 cells.
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<PointD> shifted(outline);
        for (PointD& p : shifted) p = {p.x - x0, p.y - y0};
        std::vector<Runs> rows(static_cast<std::size_t>(h));
        polygon_spans({shifted}, FillRule::winding, w, h,
                      [&](int y, int a, int b) { rows[static_cast<std::size_t>(y)].emplace_back(a, b); });
        for (Runs& row : rows) row = merged_runs(std::move(row));
        // Margin rows 0 and h - 1, and the margin columns cut off by the max and min below, serve
        // only as neighbours.
        for (int y = 1; y + 1 < h; ++y) {
            const Runs& here = rows[static_cast<std::size_t>(y)];
            if (style.brush)
                for (auto [a, b] : here)
                    paint_brush_run(bmp, y + y0, std::max(a, 1) + x0, std::min(b, w - 1) + x0, style);
            if (!thin_pen) continue;
            // The pen takes the pixels of the shape that have a neighbour outside it.
            const Runs inner = intersect(intersect(eroded(here), rows[static_cast<std::size_t>(y - 1)]),
                                         rows[static_cast<std::size_t>(y + 1)]);
            for (auto [a, b] : subtract(here, inner)) {
                const int from = std::max(a, 1), to = std::min(b, w - 1);
                if (from < to) fill_rect(bmp, from + x0, y + y0, to + x0, y + y0 + 1, *style.pen);
            }
        }
    }
    // A thin solid pen was already painted from the runs above; dashed pens follow pen_path, and
    // wider solid pens are stroked.
    if (style.pen && !style.dashes.empty())
        paint_path(bmp, pen_path, true, style);
    else if (style.pen && !thin_pen)
        stroke_path(bmp, pen_path, true, style.pen_width, *style.pen);
}

void paint_path(Bitmap& bmp, const std::vector<PointD>& path, bool closed, const ShapeStyle& style) {
    if (!style.pen || path.empty()) return;
    if (style.pen_width > 1) {
        stroke_path(bmp, path, closed, style.pen_width, *style.pen);
        return;
    }
    std::vector<Point> pts;
    for (const PointD& p : path) {
        // One non-finite point drops the whole path; the clamp below keeps the int conversion in
        // range.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        pts.push_back({static_cast<int>(std::clamp(std::floor(p.x), -1e9, 1e9)),
                       static_cast<int>(std::clamp(std::floor(p.y), -1e9, 1e9))});
    }
    if (closed) pts.push_back(pts.front());
    if (!style.dashes.empty()) {
        std::int64_t phase = 0;
        for (std::size_t i = 1; i < pts.size(); ++i) dashed_line(bmp, pts[i - 1], pts[i], style, phase);
        return;
    }
    polyline(bmp, pts, *style.pen);
    // A one-point closed path becomes two equal points here, and its pixel is set directly so it
    // still shows.
    if (closed && pts.size() == 2) bmp.set_pixel(pts[0].x, pts[0].y, *style.pen);
}

}  // namespace velkaro
