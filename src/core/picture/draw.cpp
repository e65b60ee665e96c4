// Pixel-exact rectangles, ellipses and lines on a Bitmap; everything is clipped to the picture, so
// coordinates far outside it cost nothing.
#include "core/picture/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velkaro {
namespace {

using Wide = __int128;

struct Span {
    int lo, hi;  // half-open, already clipped
};

// The clipped half-open range [a, b) of a box side given in either order.
Span clip_span(int a, int b, int size) {
    if (a > b) std::swap(a, b);
    return {std::max(a, 0), std::min(b, size)};
}

}  // namespace

void fill_rect(Bitmap& bmp, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    const Span xs = clip_span(x1, x2, bmp.width());
    const Span ys = clip_span(y1, y2, bmp.height());
    if (xs.lo >= xs.hi) return;
    auto& px = bmp.pixels();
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
    for (int y = ys.lo; y < ys.hi; ++y)
        for (int x = xs.lo; x < xs.hi; ++x) px[static_cast<std::size_t>(y) * bmp.width() + x] ^= 0x00FFFFFFu;
}

void fill_ellipse(Bitmap& bmp, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const std::int64_t w = std::int64_t{x2} - x1;
    const std::int64_t h = std::int64_t{y2} - y1;
    if (w == 0 || h == 0) return;
    const std::int64_t sx = std::int64_t{x1} + x2;
    const std::int64_t sy = std::int64_t{y1} + y2;
    const Span ys = clip_span(y1, y2, bmp.height());
    // Pixel (i, j) is inside when ((2i+1-sx)/w)^2 + ((2j+1-sy)/h)^2 <= 1, all in integers.
    for (int j = ys.lo; j < ys.hi; ++j) {
        const std::int64_t dy = 2 * std::int64_t{j} + 1 - sy;
        const Wide limit = Wide{w} * w * (Wide{h} * h - Wide{dy} * dy);  // t^2 h^2 <= limit
        const auto fits = [&](std::int64_t t) { return Wide{t} * t * h * h <= limit; };
        std::int64_t t = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(limit)) / h);
        while (t > 0 && !fits(t)) --t;
        while (fits(t + 1)) ++t;
        if (((t ^ (sx + 1)) & 1) != 0) --t;  // 2i+1-sx has the parity of sx+1
        if (t < 0) continue;
        const std::int64_t lo = (sx - 1 - t) / 2;
        const std::int64_t hi = (sx - 1 + t) / 2 + 1;
        fill_rect(bmp, static_cast<int>(std::max<std::int64_t>(lo, -1)), j,
                  static_cast<int>(std::min<std::int64_t>(hi, bmp.width() + 1)), j + 1, colour);
    }
}

void line(Bitmap& bmp, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = x_major ? dx : dy;
    const std::int64_t minor = x_major ? dy : dx;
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
    k_hi = std::min<std::int64_t>(k_hi, n - 1);
    for (std::int64_t k = k_lo; k <= k_hi; ++k) {
        // Minor offset rounded to the nearest pixel, halves towards the start.
        const std::int64_t off = static_cast<std::int64_t>((Wide{2} * k * m + n - 1) / (Wide{2} * n));
        const std::int64_t a = start + k * step;
        const std::int64_t b = (x_major ? y1 : x1) + off * side;
        if (b < 0 || b > 0x7FFFFFFF) continue;
        if (x_major)
            bmp.set_pixel(static_cast<int>(a), static_cast<int>(b), colour);
        else
            bmp.set_pixel(static_cast<int>(b), static_cast<int>(a), colour);
    }
}

void polyline(Bitmap& bmp, const std::vector<Point>& pts, std::uint32_t colour) {
    for (std::size_t i = 1; i < pts.size(); ++i)
        line(bmp, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, colour);
}

}  // namespace velkaro
