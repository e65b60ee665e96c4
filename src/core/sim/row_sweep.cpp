// Row paths: the vertices' cones come from a dilation of the vertex row, computed eight cells at
// a time; each straight piece between two vertices is convex along its length, so its own
// minimum at a cell, when it is not at a vertex, is the deepest point of sim_cutter.
#include "core/sim/row_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/sim/move_sweep.h"

namespace velkaro {

namespace {

// Eight floats worked on as one value, built for AVX2 and for any x86-64.
using Lanes = float __attribute__((vector_size(32)));
constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(float);
constexpr float kNone = std::numeric_limits<float>::infinity();

inline void load(Lanes& v, const float* at) {
    std::memcpy(&v, at, sizeof v);
}
inline void store(float* at, const Lanes& v) {
    std::memcpy(at, &v, sizeof v);
}
inline void keep_lower(Lanes& a, const Lanes& b) {
    a = a < b ? a : b;
}

std::size_t round_up(std::size_t n) {
    return (n + kLanes - 1) / kLanes * kLanes;
}

// out[x] = min over |t| < taps of src[x + t] + profile[|t|], for x below `count` rounded up to
// whole lanes; src reaches taps - 1 cells either side.
[[gnu::target_clones("avx2", "default")]] void erode_row(const float* src, std::size_t count,
                                                         const float* profile, std::size_t taps, float* out) {
    Lanes best, left, right;
    for (std::size_t x = 0; x < count; x += kLanes) {
        load(best, src + x);
        best += profile[0];
        for (std::size_t t = 1; t < taps; ++t) {
            load(left, src + x - t);
            load(right, src + x + t);
            keep_lower(left, right);
            left += profile[t];
            keep_lower(best, left);
        }
        store(out + x, best);
    }
}

// row[x] = min(row[x], by[x]) for x below `count`.
[[gnu::target_clones("avx2", "default")]] void lower_row(float* row, const float* by, std::size_t count) {
    std::size_t x = 0;
    Lanes a, b;
    for (; x + kLanes <= count; x += kLanes) {
        load(a, row + x);
        load(b, by + x);
        keep_lower(a, b);
        store(row + x, a);
    }
    for (; x < count; ++x) row[x] = std::min(row[x], by[x]);
}

}  // namespace

void RowSweep::sweep(HeightField& field, double y, const std::vector<RowPoint>& points, int row_from,
                     int row_to) {
    if (points.empty()) return;
    const double r = cutter_.radius, reach = r + kRimTolerance, cell = field.cell();
    const std::int64_t j0 = std::max<std::int64_t>(field.row_near(y - reach) - 1, row_from);
    const std::int64_t j1 = std::min<std::int64_t>(field.row_near(y + reach) + 1, row_to - 1);
    if (j0 > j1) return;
    double x_lo = points[0].x, x_hi = x_lo;
    for (const RowPoint& p : points) {
        x_lo = std::min(x_lo, p.x);
        x_hi = std::max(x_hi, p.x);
    }
    const std::int64_t i0 = std::max<std::int64_t>(field.column_near(x_lo - reach) - 1, 0);
    const std::int64_t i1 = std::min<std::int64_t>(field.column_near(x_hi + reach) + 1, field.width() - 1);
    if (i0 > i1) return;
    first_ = i0;
    count_ = static_cast<std::size_t>(i1 - i0 + 1);
    pad_ = static_cast<std::size_t>(reach / cell) + 1;
    vertices_.assign(round_up(count_) + 2 * pad_ + kLanes, kNone);
    cut_.resize(round_up(count_));
    loose_.clear();
    for (const RowPoint& p : points) {
        const std::int64_t i = field.column_near(p.x);
        if (std::fabs(field.x(i) - p.x) > kGridSnap) {
            loose_.push_back(p);
            continue;
        }
        const std::int64_t at = i - first_ + static_cast<std::int64_t>(pad_);
        if (at < 0 || at >= static_cast<std::int64_t>(vertices_.size())) continue;  // beyond reach
        float& v = vertices_[static_cast<std::size_t>(at)];
        v = std::min(v, static_cast<float>(p.z));
    }
    // Grid rows at the same distance from the path share their cut: the pair above and below
    // when the path runs along a row of centres.
    const std::int64_t centre = field.row_near(y);
    const bool on_grid = std::fabs(field.y(centre) - y) <= kGridSnap;
    for (std::int64_t j = j0; j <= j1; ++j) {
        const std::int64_t mirror = on_grid ? 2 * centre - j : j;
        if (on_grid && mirror < j && mirror >= j0) continue;  // done with its pair
        const double b = on_grid ? static_cast<double>(j - centre) * cell : field.y(j) - y;
        if (std::fabs(b) > reach) continue;
        cut_row(field, std::fabs(b), points);
        lower_row(field.row(static_cast<int>(j)) + first_, cut_.data(), count_);
        if (mirror != j && mirror <= j1)
            lower_row(field.row(static_cast<int>(mirror)) + first_, cut_.data(), count_);
    }
}

void RowSweep::cut_row(const HeightField& field, double b, const std::vector<RowPoint>& points) {
    const double r = cutter_.radius, cell = field.cell();
    const double across = std::min(b, r);
    const double w = std::sqrt(std::max(r * r - across * across, 0.0));
    const auto height_at = [&](double along) {
        return cutter_.height(std::min(std::sqrt(along * along + across * across), r));
    };
    const std::size_t taps = std::min(static_cast<std::size_t>((w + kRimTolerance) / cell) + 1, pad_);
    profile_.resize(taps);
    for (std::size_t t = 0; t < taps; ++t)
        profile_[t] = static_cast<float>(height_at(static_cast<double>(t) * cell));
    erode_row(vertices_.data() + pad_, count_, profile_.data(), taps, cut_.data());

    const auto lower = [&](std::int64_t column, double z) {
        const std::int64_t at = column - first_;
        if (at >= 0 && at < static_cast<std::int64_t>(count_)) {
            float& c = cut_[static_cast<std::size_t>(at)];
            c = std::min(c, static_cast<float>(z));
        }
    };
    const auto column_from = [&](double x) {
        return static_cast<std::int64_t>(std::ceil(x / cell - 1e-9)) - field.first_i();
    };
    const auto column_to = [&](double x) {
        return static_cast<std::int64_t>(std::floor(x / cell + 1e-9)) - field.first_i();
    };
    for (const RowPoint& p : loose_)
        for (std::int64_t i = column_from(p.x - w); i <= column_to(p.x + w); ++i) {
            const double along = field.x(i) - p.x;
            if (std::fabs(along) <= w + kRimTolerance) lower(i, p.z + height_at(along));
        }
    for (std::size_t k = 1; k < points.size(); ++k) {
        RowPoint a = points[k - 1], e = points[k];
        if (std::fabs(e.x - a.x) < kPointLength) continue;  // a plunge: its vertices cut deepest
        if (a.x > e.x) std::swap(a, e);
        const double slope = (e.z - a.z) / (e.x - a.x);
        const DeepestPoint deepest = deepest_point(cutter_, slope, across, w);
        const std::int64_t from = std::max(column_from(a.x + deepest.offset), first_);
        const std::int64_t to =
            std::min(column_to(e.x + deepest.offset), first_ + static_cast<std::int64_t>(count_) - 1);
        for (std::int64_t i = from; i <= to; ++i) {
            const double x = std::clamp(field.x(i) - deepest.offset, a.x, e.x);
            lower(i, a.z + slope * (x - a.x) + deepest.lift);
        }
    }
}

}  // namespace velkaro
