// Clip regions: libwmf works out the region as rectangles in device units; we keep the pixels
// outside it and put them back after every drawing call, so a drawing never shows outside it.
#include <algorithm>
#include <cmath>

#include "core/picture/wmf_device.h"

namespace velkaro {
namespace {

struct Rect {
    int x1, y1, x2, y2;
};

// The runs of each row that no rectangle covers.
std::vector<WmfRun> outside_of(std::vector<Rect> rects, int width, int height) {
    std::vector<WmfRun> out;
    std::vector<std::pair<int, int>> inside;
    for (int y = 0; y < height; ++y) {
        inside.clear();
        for (const Rect& r : rects)
            if (r.y1 <= y && y < r.y2 && r.x1 < r.x2) inside.emplace_back(r.x1, r.x2);
        std::sort(inside.begin(), inside.end());
        int x = 0;
        for (auto [a, b] : inside) {
            if (a > x) out.push_back({y, x, a});
            x = std::max(x, b);
        }
        if (x < width) out.push_back({y, x, width});
    }
    return out;
}

int pixel_edge(double v, int size) {
    return static_cast<int>(std::clamp(std::floor(v + 0.5), 0.0, double(size)));
}

}  // namespace

WmfClipKeeper::WmfClipKeeper(WmfDevice& dev) : dev_(dev) {
    for (const WmfRun& r : dev_.outside)
        for (int x = r.x_begin; x < r.x_end; ++x) saved_.push_back(dev_.picture.pixel(x, r.y));
}

void WmfClipKeeper::restore() {
    std::size_t i = 0;
    for (const WmfRun& r : dev_.outside)
        for (int x = r.x_begin; x < r.x_end; ++x) dev_.picture.set_pixel(x, r.y, saved_[i++]);
}

void wmf_region_clip(wmfAPI* api, wmfPolyRectangle_t* clip) {
    wmf_guarded(
        api,
        [&](WmfDevice& dev) {
            WmfAxis ax, ay;
            dev.clipped = false;
            dev.outside.clear();
            // No rectangles: drawing is not clipped.
            if (clip->count == 0 || clip->TL == nullptr || clip->BR == nullptr) return;
            if (!wmf_mapping(api, clip->dc, ax, ay)) return;
            const int w = dev.picture.width(), h = dev.picture.height();
            std::vector<Rect> rects;
            for (unsigned i = 0; i < clip->count; ++i) {
                const int xa = pixel_edge(ax.pixel(clip->TL[i].x), w),
                          xb = pixel_edge(ax.pixel(clip->BR[i].x), w);
                const int ya = pixel_edge(ay.pixel(clip->TL[i].y), h),
                          yb = pixel_edge(ay.pixel(clip->BR[i].y), h);
                rects.push_back({std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)});
            }
            dev.outside = outside_of(std::move(rects), w, h);
            dev.clipped = !dev.outside.empty();
        },
        false);
}

}  // namespace velkaro
