// The compensation as a grey-scale dilation: the cutter's disc is taken as rows, each picture row
// is dilated once by each row's profile (a running maximum for a flat cutter) and raised into the
// two output rows that profile serves.
#include "core/relief/cutter_compensation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "core/model/event_pump.h"

namespace velkaro {

double cutter_height(ToolShape shape, double radius, double angle_deg, double d) {
    switch (shape) {
        case ToolShape::ball: {
            const double rest = radius * radius - d * d;
            return radius - std::sqrt(rest > 0 ? rest : 0);
        }
        case ToolShape::v:
            return d / std::tan(angle_deg * (std::numbers::pi / 360.0));
        case ToolShape::none:
        case ToolShape::flat:
            break;
    }
    return 0;
}

namespace {

// Eight floats worked on as one value. The loops below are built twice, for processors with AVX2
// (one register) and for any x86-64 (two), and the faster one is chosen when the program loads.
// The helpers take and give these values by reference: a vector passed by value would need AVX
// in every caller.
using Lanes = float __attribute__((vector_size(32)));
constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(float);

inline void load(Lanes& v, const float* at) {
    std::memcpy(&v, at, sizeof v);
}
inline void store(float* at, const Lanes& v) {
    std::memcpy(at, &v, sizeof v);
}
inline void keep_larger(Lanes& a, const Lanes& b) {
    a = a > b ? a : b;
}

std::size_t round_up(std::size_t n) {
    return (n + kLanes - 1) / kLanes * kLanes;
}

// The footprint as rows: rows[k][dx] is the cutter's height at dx cells across and k cells along
// from its axis, for every cell centre within the radius; row 0 is the widest.
std::vector<std::vector<float>> footprint_rows(const JobParams& p, int width, int height) {
    const double radius = p.srfreza / 2;
    if (!(radius > 0) || !(p.coile > 0)) return {{0.0f}};  // the point's own cell alone
    // Cells beyond the picture's size never lie under the cutter together with the point.
    const double cells = std::min(radius / p.coile, static_cast<double>(std::max(width, height)));
    const int reach = static_cast<int>(cells) + 1;
    std::vector<std::vector<float>> rows;
    for (int k = 0; k <= reach; ++k) {
        std::vector<float> row;
        for (int dx = 0; dx <= reach; ++dx) {
            const double d = p.coile * std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(k) * k);
            if (!(d <= radius + kReachTolerance)) break;
            row.push_back(static_cast<float>(cutter_height(p.tool_shape, radius, p.tool_angle, d)));
        }
        if (row.empty()) break;
        rows.push_back(std::move(row));
    }
    return rows;
}

// out[x] = max over |dx| < profile.size() of src[x + dx] - profile[|dx|], for x below `count`
// rounded up to whole lanes; src reaches profile.size() - 1 cells either side.
[[gnu::target_clones("avx2", "default")]] void dilate_row(const float* src, std::size_t count,
                                                          const std::vector<float>& profile, float* out) {
    const std::size_t taps = profile.size();
    Lanes best, left, right;
    for (std::size_t x = 0; x < count; x += kLanes) {
        load(best, src + x);
        best -= profile[0];
        for (std::size_t dx = 1; dx < taps; ++dx) {
            load(left, src + x - dx);
            load(right, src + x + dx);
            keep_larger(left, right);
            left -= profile[dx];
            keep_larger(best, left);
        }
        store(out + x, best);
    }
}

// out[x] = max(out[x], src[x - d], src[x + d]) for x below `count` rounded up to whole lanes.
[[gnu::target_clones("avx2", "default")]] void widen_row(const float* src, std::size_t count, std::size_t d,
                                                         float* out) {
    Lanes best, left, right;
    for (std::size_t x = 0; x < count; x += kLanes) {
        load(best, out + x);
        load(left, src + x - d);
        load(right, src + x + d);
        keep_larger(left, right);
        keep_larger(best, left);
        store(out + x, best);
    }
}

// row[x] = max(row[x], by[x]) for x below `count` rounded up to whole lanes.
[[gnu::target_clones("avx2", "default")]] void raise(float* row, const float* by, std::size_t count) {
    Lanes best, other;
    for (std::size_t x = 0; x < count; x += kLanes) {
        load(best, row + x);
        load(other, by + x);
        keep_larger(best, other);
        store(row + x, best);
    }
}

}  // namespace

CompensatedDepths compensate_depths(const BrightnessPlane& plane, const DepthLevels& levels,
                                    const JobParams& p, UiPort& ui) {
    const int w = plane.width(), h = plane.height();
    const std::vector<std::vector<float>> rows = footprint_rows(p, w, h);
    const std::size_t reach = rows[0].size() - 1;
    const std::size_t stride = round_up(static_cast<std::size_t>(w));
    constexpr float none = -std::numeric_limits<float>::infinity();
    std::vector<float> z(stride * static_cast<std::size_t>(h), none);
    // The source row with `reach` cells of nothing on either side, so the taps need no tests.
    std::vector<float> source(stride + 2 * reach, none), dilated(stride);
    float* const src = source.data() + reach;
    const bool flat = p.tool_shape == ToolShape::flat || p.tool_shape == ToolShape::none;
    for (int sy = 0; sy < h; ++sy) {
        for (int x = 0; x < w; ++x) src[x] = levels[plane.at(x, sy)].z;
        std::size_t reached = 0;  // flat: the half-width `dilated` holds so far
        if (flat) std::copy(src, src + stride, dilated.begin());
        // From the narrowest row of the disc to the widest: a flat cutter's dilation of one row
        // is the one of the row before widened by the cells it adds at either end.
        for (std::size_t k = rows.size(); k-- > 0;) {
            const long long below = sy - static_cast<long long>(k), above = sy + static_cast<long long>(k);
            if (below < 0 && above >= h) continue;
            if (flat) {
                for (; reached + 1 < rows[k].size(); ++reached)
                    widen_row(src, stride, reached + 1, dilated.data());
            } else {
                dilate_row(src, stride, rows[k], dilated.data());
            }
            if (below >= 0) raise(&z[static_cast<std::size_t>(below) * stride], dilated.data(), stride);
            if (k > 0 && above < h)
                raise(&z[static_cast<std::size_t>(above) * stride], dilated.data(), stride);
        }
        check_cancel(ui);
    }
    return CompensatedDepths(w, h, stride, std::move(z));
}

}  // namespace velkaro
