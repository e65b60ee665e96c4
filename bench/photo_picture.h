// The benchmarks' deterministic photo-like picture.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/model/bitmap.h"
#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/relief/brightness.h"

namespace velkaro::bench {

// Smooth shapes, a shaded disc, fine texture and sensor-like noise of about one grey level.
inline velkaro::Bitmap photo_like(int w, int h) {
    velkaro::Bitmap picture(w, h);
    std::uint32_t seed = 12345;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>(seed >> 30) - 1;  // -1, 0, 1, 2 -> about one level
    };
    auto& pixels = picture.pixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
            double g = 200 - 120 * v + 25 * std::sin(6.0 * u + 3.0 * v);  // sky-to-ground light
            const double dx = u - 0.5, dy = (v - 0.55) * h / w;
            const double r2 = (dx * dx + dy * dy) / 0.06;
            if (r2 < 1) g = 70 + 150 * std::sqrt(1 - r2) * (0.6 + 0.4 * std::cos(4 * dx));  // lit sphere
            g += 8 * std::sin(u * 90) * std::sin(v * 70);                                   // texture
            const int grey = std::clamp(static_cast<int>(g) + noise(), 0, 255);
            const int r = std::clamp(grey + 12, 0, 255), b = std::clamp(grey - 10, 0, 255);
            pixels[static_cast<std::size_t>(y) * w + x] = velkaro::rgb(r, grey, b);
        }
    }
    return picture;
}

// A job with the photo-like picture loaded as "bench.bmp" and its per-pixel table filled, as
// loading a picture leaves it.
inline velkaro::Job photo_job(int w, int h) {
    velkaro::Job job;
    job.picture.obraz = photo_like(w, h);
    job.picture.maxx = w;
    job.picture.maxy = h;
    job.picture.naplbmp = "bench.bmp";
    velkaro::NullUiPort quiet;
    velkaro::wypelnij_tablpkt_obrazkiem(job, quiet);
    return job;
}

}  // namespace velkaro::bench
