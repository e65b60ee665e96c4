// Flood fills and the region records' frame and inversion: call backs that work on the pixels
// already drawn rather than on a shape.
#include <libwmf/defs.h>

#include <algorithm>
#include <cmath>

#include "core/picture/wmf_device.h"
#include "core/picture/wmf_shapes.h"

namespace velkaro {
namespace {

constexpr int kFloodSurface = 1;  // fill the pixels of the given colour; else up to a border of it

// Marks the 4-connected pixels around (x, y) that `fills` accepts, a row run at a time, so the
// stack holds runs rather than pixels.
template <class Fills>
std::vector<std::uint8_t> flood_mask(const Bitmap& b, int x, int y, Fills&& fills) {
    // The caller must pass a seed inside the bitmap; the mask is row-major, one byte per pixel.
    const int w = b.width(), h = b.height();
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, 0);
    // A pixel is open while it is unmarked and accepted. Runs are marked as soon as they are
    // found, so each pixel is filled at most once and the loop ends.
    auto open = [&](int px, int py) { return !mask[static_cast<std::size_t>(py) * w + px] && fills(px, py); };
    std::vector<std::pair<int, int>> seeds = {{x, y}};
    while (!seeds.empty()) {
        auto [sx, sy] = seeds.back();
        seeds.pop_back();
        // A seed may have been covered by another run after it was pushed.
        if (!open(sx, sy)) continue;
        // Widens the seed to the longest open run [a, e) on its row.
        int a = sx, e = sx + 1;
        while (a > 0 && open(a - 1, sy)) --a;
        while (e < w && open(e, sy)) ++e;
        std::fill(mask.begin() + static_cast<std::ptrdiff_t>(sy) * w + a,
                  mask.begin() + static_cast<std::ptrdiff_t>(sy) * w + e, 1);
        // Pushes one seed for each open stretch in [a, e) of the rows above and below, at its
        // leftmost pixel. With a = 2, e = 10 and open pixels 3–5 and 8, the seeds are 3 and 8.
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= h) continue;
            for (int px = a; px < e; ++px)
                if (open(px, ny) && (px == a || !open(px - 1, ny))) seeds.emplace_back(px, ny);
        }
    }
    return mask;
}

void flood(wmfAPI* api, wmfFlood_t* f) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        WmfAxis ax, ay;
        // No brush or a null brush means nothing to paint.
        if (!wmf_mapping(api, f->dc, ax, ay) || f->dc->brush == nullptr || f->dc->brush->lbStyle == BS_NULL)
            return;
        // The bounds are checked on the doubles before the casts, so far-off points are simply
        // dropped.
        const double px = std::floor(ax.pixel(f->pt.x)), py = std::floor(ay.pixel(f->pt.y));
        Bitmap& b = dev.picture;
        if (!(px >= 0 && py >= 0 && px < b.width() && py < b.height())) return;
        const std::uint32_t colour = rgb(f->color.r, f->color.g, f->color.b);
        // A surface fill takes the pixels equal to the colour; the other kind takes every pixel
        // that differs, stopping at a border of that colour.
        const bool surface = f->type == kFloodSurface;
        const auto mask = flood_mask(b, static_cast<int>(px), static_cast<int>(py),
                                     [&](int x, int y) { return (b.pixel(x, y) == colour) == surface; });
        ShapeStyle s;
        s.brush = rgb(f->dc->brush->lbColor.r, f->dc->brush->lbColor.g, f->dc->brush->lbColor.b);
        // Only a non-solid brush whose bitmap is still decoded becomes a pattern; otherwise the
        // plain brush colour is used.
        for (const auto& bmp : dev.bitmaps)
            if (bmp.get() == f->dc->brush->bmp.data && f->dc->brush->lbStyle != BS_SOLID)
                s.pattern = bmp.get();
        // Hands each horizontal run [x, e) of marked pixels to paint_brush_run.
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width();) {
                if (!mask[static_cast<std::size_t>(y) * b.width() + x]) {
                    ++x;
                    continue;
                }
                int e = x;
                while (e < b.width() && mask[static_cast<std::size_t>(y) * b.width() + e]) ++e;
                paint_brush_run(b, y, x, e, s);
                x = e;
            }
    });
}

}  // namespace

std::vector<std::uint8_t> wmf_region_mask(wmfAPI* api, const wmfPolyRectangle_t* r) {
    WmfAxis ax, ay;
    const Bitmap& b = wmf_device(api).picture;
    std::vector<std::uint8_t> mask;
    // An empty mask tells callers there is nothing to draw.
    if (r->TL == nullptr || r->BR == nullptr || !wmf_mapping(api, r->dc, ax, ay)) return mask;
    mask.assign(static_cast<std::size_t>(b.width()) * b.height(), 0);
    // Rounds to the nearest pixel edge and clamps to [0, size], so a rectangle entirely off the
    // picture covers nothing.
    auto edge = [](double v, int size) {
        return static_cast<int>(std::clamp(std::floor(v + 0.5), 0.0, double(size)));
    };
    // Overlapping rectangles simply mark the same pixels again.
    for (unsigned i = 0; i < r->count; ++i) {
        int x1 = edge(ax.pixel(r->TL[i].x), b.width()), x2 = edge(ax.pixel(r->BR[i].x), b.width());
        int y1 = edge(ay.pixel(r->TL[i].y), b.height()), y2 = edge(ay.pixel(r->BR[i].y), b.height());
        // Swapping keeps turned axes valid. Each rectangle covers [x1, x2): edges 10.4 and 20.6
        // become 10 and 21, so columns 10 to 20.
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        for (int y = y1; y < y2; ++y)
            std::fill(mask.begin() + static_cast<std::ptrdiff_t>(y) * b.width() + x1,
                      mask.begin() + static_cast<std::ptrdiff_t>(y) * b.width() + x2, 1);
    }
    return mask;
}

void wmf_region_frame(wmfAPI* api, wmfPolyRectangle_t* r) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        // The mask already returns empty on a degenerate map; the mapping is fetched again for
        // per_device.
        const auto inside = wmf_region_mask(api, r);
        WmfAxis ax, ay;
        if (inside.empty() || !wmf_mapping(api, r->dc, ax, ay) || r->dc->brush == nullptr ||
            r->dc->brush->lbStyle == BS_NULL)
            return;
        Bitmap& b = dev.picture;
        const int w = b.width(), h = b.height();
        // The frame is the region's own pixels within its width of a left or right edge, or within
        // its height of a top or bottom edge: runs of inside pixels, counted from both ends.
        const double fw = std::max(1.0, std::round(std::abs(r->width * ax.per_device())));
        const double fh = std::max(1.0, std::round(std::abs(r->height * ay.per_device())));
        std::vector<std::uint8_t> frame(inside.size(), 0);
        // Walks n cells starting at first, step apart, and marks the cells within depth of either
        // end of each inside run. A 10-pixel run at depth 3 marks 0–2 and 7–9; a 4-pixel run is
        // marked whole.
        auto mark_runs = [&](std::size_t first, std::size_t step, int n, double depth) {
            for (int a = 0; a < n;) {
                if (!inside[first + a * step]) {
                    ++a;
                    continue;
                }
                int e = a;
                while (e < n && inside[first + e * step]) ++e;
                for (int i = a; i < e; ++i)
                    if (i - a < depth || e - 1 - i < depth) frame[first + i * step] = 1;
                a = e;
            }
        };
        // Rows use the frame width and columns the frame height, and the two markings add up.
        for (int y = 0; y < h; ++y) mark_runs(static_cast<std::size_t>(y) * w, 1, w, fw);
        for (int x = 0; x < w; ++x)
            mark_runs(static_cast<std::size_t>(x), static_cast<std::size_t>(w), h, fh);
        const wmfRGB& c = r->dc->brush->lbColor;
        // Paints solid brush colour only, with no pattern, straight into the row-major pixels.
        for (std::size_t i = 0; i < frame.size(); ++i)
            if (frame[i]) b.pixels()[i] = rgb(c.r, c.g, c.b);
    });
}

void wmf_flood_functions(wmfFunctionReference* f) {
    // Both kinds go to flood, which tells them apart by f->type.
    f->flood_interior = flood;
    f->flood_exterior = flood;
    f->region_frame = wmf_region_frame;
}

}  // namespace velkaro
