// Pixel-exact rectangles, ellipses and lines on a Bitmap; everything is clipped to the picture, so
// coordinates far outside it cost nothing.
#include "core/picture/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velkaro {
namespace {

using Wide = __int128;

// A column or row range after clipping; lo >= hi means there is nothing to draw.
struct Span {
    int lo, hi;  // half-open, already clipped
};

// The clipped half-open range [a, b) of a box side given in either order.
Span clip_span(int a, int b, int size) {
    // Corners may come in either order: clip_span(10, -5, 8) swaps to [-5, 10) and clips to [0,
    // 8).
    if (a > b) std::swap(a, b);
    return {std::max(a, 0), std::min(b, size)};
}

// ceil(v) limited to [lo, hi], safe for any double.
int ceil_clamped(double v, int lo, int hi) {
    // The negated comparisons also send NaN to `lo`, and values beyond int range never reach the
    // cast.
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    return static_cast<int>(std::ceil(v));
}

// The first pixel index whose centre is at or right of `v`: ceil(v - 0.5).
int first_centre_at(double v, int lo, int hi) {
    // For example, v = 2.5 gives ceil(2.0) = 2, since pixel 2's centre is exactly 2.5, while v =
    // 2.6 gives 3.
    return ceil_clamped(v - 0.5, lo, hi);
}

// `dir` is +1 when the ring runs downward along the edge and -1 when it runs upward; only the
// winding rule uses it.
struct Edge {
    double x0, y0, x1, y1;  // y0 < y1
    int dir;
    int first_row, last_row;  // rows whose centre line crosses the edge
};

std::vector<Edge> polygon_edges(const std::vector<std::vector<PointD>>& rings, int height) {
    std::vector<Edge> edges;
    for (const auto& ring : rings) {
        const bool finite = std::all_of(ring.begin(), ring.end(), [](const PointD& p) {
            return std::isfinite(p.x) && std::isfinite(p.y);
        });
        // Rings with fewer than three points or any non-finite coordinate add no edges.
        if (!finite || ring.size() < 3) continue;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            PointD a = ring[i], b = ring[(i + 1) % ring.size()];
            // A horizontal edge never holds a row centre within the half-open rule, so it is
            // dropped.
            if (a.y == b.y) continue;
            const int dir = a.y < b.y ? 1 : -1;
            if (dir < 0) std::swap(a, b);
            // Row j is crossed when y0 <= j + 0.5 < y1.
            const int first = first_centre_at(a.y, -1, height);
            // With a.y = 1.2 and b.y = 3.5, first = ceil(0.7) = 1 and last = ceil(3.0) - 1 = 2:
            // rows 1 and 2 have centres 1.5 and 2.5, and row 3's centre 3.5 is excluded. The limit
            // -1 lets edges wholly above the picture end with last < 0.
            const int last = first_centre_at(b.y, -1, height) - 1;
            // Edges that cross no row, or no row inside the picture, are dropped; the rest are
            // clamped to [0, height).
            if (first > last || last < 0 || first >= height) continue;
            edges.push_back({a.x, a.y, b.x, b.y, dir, std::max(first, 0), std::min(last, height - 1)});
        }
    }
    // Sorting by first row lets polygon_spans activate edges by walking forward through the list.
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.first_row < b.first_row; });
    return edges;
}

}  // namespace

void fill_rect(Bitmap& bmp, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    const Span xs = clip_span(x1, x2, bmp.width());
    const Span ys = clip_span(y1, y2, bmp.height());
    // An empty row range needs no test here, because the loop below then runs zero times.
    if (xs.lo >= xs.hi) return;
    auto& px = bmp.pixels();
    // The top byte is cleared so only the 24 colour bits are stored.
    const std::uint32_t c = colour & 0x00FFFFFFu;
    for (int y = ys.lo; y < ys.hi; ++y) {
        auto row = px.begin() + static_cast<std::ptrdiff_t>(y) * bmp.width();
        std::fill(row + xs.lo, row + xs.hi, c);
    }
}

void invert_rect(Bitmap& bmp, int x1, int y1, int x2, int y2) {
    const Span xs = clip_span(x1, x2, bmp.width());
    const Span ys = clip_span(y1, y2, bmp.height());
    auto& px = bmp.pixels();
    // XOR with 0xFFFFFF inverts red, green and blue and leaves the top byte as it was.
    for (int y = ys.lo; y < ys.hi; ++y)
        for (int x = xs.lo; x < xs.hi; ++x) px[static_cast<std::size_t>(y) * bmp.width() + x] ^= 0x00FFFFFFu;
}

void fill_ellipse(Bitmap& bmp, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const std::int64_t w = std::int64_t{x2} - x1;
    const std::int64_t h = std::int64_t{y2} - y1;
    // A box of zero width or height holds no pixels.
    if (w == 0 || h == 0) return;
    const std::int64_t sx = std::int64_t{x1} + x2;
    const std::int64_t sy = std::int64_t{y1} + y2;
    const Span ys = clip_span(y1, y2, bmp.height());
    // Pixel (i, j) is inside when ((2i+1-sx)/w)^2 + ((2j+1-sy)/h)^2 <= 1, all in integers.
    for (int j = ys.lo; j < ys.hi; ++j) {
        const std::int64_t dy = 2 * std::int64_t{j} + 1 - sy;
        // Multiplying the test by w²h² gives t²h² + dy²w² <= w²h², with t = 2i+1-sx, computed in
        // 128-bit integers.
        const Wide limit = Wide{w} * w * (Wide{h} * h - Wide{dy} * dy);  // t^2 h^2 <= limit
        const auto fits = [&](std::int64_t t) { return Wide{t} * t * h * h <= limit; };
        // The floating estimate is only a start; the two loops below settle on the largest t that
        // fits exactly.
        std::int64_t t = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(limit)) / h);
        while (t > 0 && !fits(t)) --t;
        while (fits(t + 1)) ++t;
        // Because t = 2i+1-sx, only values with the parity of sx+1 are reachable, so an odd step
        // down lands on the widest real pixel; t < 0 then means the row is empty.
        if (((t ^ (sx + 1)) & 1) != 0) --t;  // 2i+1-sx has the parity of sx+1
        if (t < 0) continue;
        const std::int64_t lo = (sx - 1 - t) / 2;
        // Parity makes both divisions exact. For a box 0..4 with t = 3: sx = 4, lo = (4-1-3)/2 = 0
        // and hi = (3+3)/2 + 1 = 4, so pixels 0 to 3.
        const std::int64_t hi = (sx - 1 + t) / 2 + 1;
        // Clamping to [-1, width+1] keeps the 64-bit ends within int before fill_rect clips them
        // to the picture.
        fill_rect(bmp, static_cast<int>(std::max<std::int64_t>(lo, -1)), j,
                  static_cast<int>(std::min<std::int64_t>(hi, bmp.width() + 1)), j + 1, colour);
    }
}

void line(Bitmap& bmp, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;
    // The axis with the larger extent is stepped one pixel at a time; ties go to x.
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = x_major ? dx : dy;
    const std::int64_t minor = x_major ? dy : dx;
    // A zero-length line paints nothing, because its start is also its excluded end.
    if (major == 0) return;
    const std::int64_t n = std::llabs(major);
    const std::int64_t m = std::llabs(minor);
    const int step = major > 0 ? 1 : -1;
    const int side = minor >= 0 ? 1 : -1;
    const std::int64_t start = x_major ? x1 : y1;
    const std::int64_t size = x_major ? bmp.width() : bmp.height();
    // Only the steps whose major coordinate lands inside the picture are visited.
    std::int64_t k_lo = step > 0 ? -start : start - (size - 1);
    std::int64_t k_hi = step > 0 ? size - 1 - start : start;
    k_lo = std::max<std::int64_t>(k_lo, 0);
    // k stops at n - 1, so the end point is never painted.
    k_hi = std::min<std::int64_t>(k_hi, n - 1);
    for (std::int64_t k = k_lo; k <= k_hi; ++k) {
        // Minor offset rounded to the nearest pixel, halves towards the start.
        const std::int64_t off = static_cast<std::int64_t>((Wide{2} * k * m + n - 1) / (Wide{2} * n));
        const std::int64_t a = start + k * step;
        const std::int64_t b = (x_major ? y1 : x1) + off * side;
        // Minor coordinates that are negative or beyond int range are skipped before the cast.
        if (b < 0 || b > 0x7FFFFFFF) continue;
        if (x_major)
            bmp.set_pixel(static_cast<int>(a), static_cast<int>(b), colour);
        else
            bmp.set_pixel(static_cast<int>(b), static_cast<int>(a), colour);
    }
}

// Each segment leaves out its end, which is the next segment's start, so shared points are painted
// once.
void polyline(Bitmap& bmp, const std::vector<Point>& pts, std::uint32_t colour) {
    for (std::size_t i = 1; i < pts.size(); ++i)
        line(bmp, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, colour);
}

void polygon_spans(const std::vector<std::vector<PointD>>& rings, FillRule rule, int width, int height,
                   const std::function<void(int, int, int)>& span) {
    if (width <= 0 || height <= 0) return;
    const std::vector<Edge> edges = polygon_edges(rings, height);
    if (edges.empty()) return;
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> crossings;
    std::size_t next = 0;
    // Rows start at the first edge's row and stop at the bottom, or once every edge has been
    // activated and retired.
    for (int y = edges.front().first_row; y < height && (next < edges.size() || !active.empty()); ++y) {
        while (next < edges.size() && edges[next].first_row <= y) active.push_back(&edges[next++]);
        // Edges are retired once the row passes their last row.
        std::erase_if(active, [y](const Edge* e) { return e->last_row < y; });
        const double yc = y + 0.5;
        crossings.clear();
        for (const Edge* e : active)
            crossings.emplace_back(e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->dir);
        // Pairs sort by x first, so crossings run left to right.
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            // The count after crossing i decides whether the gap up to crossing i+1 is inside.
            winding += rule == FillRule::alternate ? 1 : crossings[i].second;
            const bool inside = rule == FillRule::alternate ? (winding & 1) != 0 : winding != 0;
            if (!inside) continue;
            const int a = first_centre_at(crossings[i].first, 0, width);
            // Crossings 1.2 and 4.5 give a = 1 and b = 4: pixels 1 to 3, with centres 1.5 to 3.5.
            const int b = first_centre_at(crossings[i + 1].first, 0, width);
            if (a < b) span(y, a, b);
        }
    }
}

void fill_polygon(Bitmap& bmp, const std::vector<std::vector<PointD>>& rings, FillRule rule,
                  std::uint32_t colour) {
    polygon_spans(rings, rule, bmp.width(), bmp.height(),
                  [&](int y, int a, int b) { fill_rect(bmp, a, y, b, y + 1, colour); });
}

// Sorting by start lets each run either extend the last one or begin anew: {(5,8), (1,3), (3,4)}
// becomes (1,4), (5,8), since touching runs merge too.
Runs merged_runs(Runs runs) {
    std::sort(runs.begin(), runs.end());
    Runs out;
    for (auto [a, b] : runs) {
        if (a >= b) continue;
        if (!out.empty() && a <= out.back().second)
            out.back().second = std::max(out.back().second, b);
        else
            out.emplace_back(a, b);
    }
    return out;
}

namespace {

// Calls span(y, a, b) for the rows of pixels whose centres lie less than `radius` from (cx, cy).
template <class Span>
void disc_spans(int width, int height, double cx, double cy, double radius, Span&& span) {
    // The negated test also turns away a NaN radius.
    if (!(radius > 0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius)) return;
    const int y_lo = first_centre_at(cy - radius, 0, height);
    const int y_hi = first_centre_at(cy + radius, 0, height);
    for (int y = y_lo; y < y_hi; ++y) {
        const double dy = y + 0.5 - cy;
        const double half = radius * radius - dy * dy;
        // A row whose centre is exactly `radius` away, or farther, has no centre strictly inside.
        if (half <= 0) continue;
        const double w = std::sqrt(half);
        // Centres strictly inside: cx - w < i + 0.5 < cx + w.
        int a = first_centre_at(cx - w, 0, width);
        // A centre exactly at cx - w is on the circle, not inside, so the run starts one pixel
        // later.
        if (a + 0.5 <= cx - w) ++a;
        const int b = first_centre_at(cx + w, 0, width);
        if (a < b) span(y, a, b);
    }
}

// The runs of many shapes painted in one colour, merged row by row as they come, so that each
// pixel is written once however many of the shapes cover it. Holds rows first..first + count - 1.
class RunUnion {
  public:
    // A negative count holds no rows. Each row starts with a limit of 16 runs before it is merged.
    RunUnion(int first, int count)
        : first_(first), rows_(static_cast<std::size_t>(std::max(count, 0))), limits_(rows_.size(), 16) {}
    void add(int y, int a, int b) {
        const auto i = static_cast<std::size_t>(y - first_);
        // Rows outside the held range are ignored.
        if (y < first_ || i >= rows_.size()) return;
        rows_[i].emplace_back(a, b);
        if (rows_[i].size() < limits_[i]) return;
        rows_[i] = merged_runs(std::move(rows_[i]));
        // Setting the next limit to twice the merged size keeps sorting cost in proportion to the
        // runs added.
        limits_[i] = std::max<std::size_t>(16, 2 * rows_[i].size());
    }
    void paint(Bitmap& bmp, std::uint32_t colour) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const int y = first_ + static_cast<int>(i);
            // Each row's runs are merged a last time and moved out as they are painted.
            for (auto [a, b] : merged_runs(std::move(rows_[i]))) fill_rect(bmp, a, y, b, y + 1, colour);
        }
    }

  private:
    int first_;
    std::vector<Runs> rows_;
    std::vector<std::size_t> limits_;
};

}  // namespace

void fill_disc(Bitmap& bmp, double cx, double cy, double radius, std::uint32_t colour) {
    disc_spans(bmp.width(), bmp.height(), cx, cy, radius,
               [&](int y, int a, int b) { fill_rect(bmp, a, y, b, y + 1, colour); });
}

void stroke_path(Bitmap& bmp, const std::vector<PointD>& path, bool closed, double width,
                 std::uint32_t colour) {
    const double half = width / 2;
    // A width that is zero, negative or NaN paints nothing.
    if (path.empty() || !(half > 0)) return;
    // A wide pen's segments and joins overlap heavily; their union is painted once, over the rows
    // the pen can reach.
    double top = path[0].y, bottom = top;
    for (const PointD& p : path) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    // When the path reaches non-finite or overflowing coordinates, every row of the picture is
    // covered.
    if (!std::isfinite(top - half) || !std::isfinite(bottom + half))
        top = -half, bottom = bmp.height() + half;
    const int y_lo = first_centre_at(top - half, 0, bmp.height());
    const int y_hi = first_centre_at(bottom + half, 0, bmp.height());
    RunUnion runs(y_lo, y_hi - y_lo);
    const auto add = [&](int y, int a, int b) { runs.add(y, a, b); };
    // A closed path adds the segment from the last point back to the first; an open one-point path
    // has no segments and gets only its round dot.
    const std::size_t segments = closed ? path.size() : path.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const PointD a = path[i], b = path[(i + 1) % path.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        // Zero-length and non-finite segments are skipped; the discs below still cover their
        // points.
        if (!(len > 0) || !std::isfinite(len)) continue;
        // (nx, ny) is the segment's normal scaled to half the width; it offsets both ends into the
        // quadrilateral the pen sweeps.
        const double nx = -(b.y - a.y) / len * half, ny = (b.x - a.x) / len * half;
        polygon_spans(
            {{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}},
            FillRule::winding, bmp.width(), bmp.height(), add);
    }
    // A disc at every point gives the round joins and the caps at both ends.
    for (const PointD& p : path) disc_spans(bmp.width(), bmp.height(), p.x, p.y, half, add);
    // All segment and disc runs are painted once, each pixel a single time.
    runs.paint(bmp, colour);
}

}  // namespace velkaro
