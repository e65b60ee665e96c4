// Row paths: the vertices' cones come from a dilation of the vertex row, computed eight cells at
// a time; each straight piece between two vertices is convex along its length, so its own
// minimum at a cell, when it is not at a vertex, is the deepest point of sim_cutter.
#include "core/sim/row_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <utility>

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

// out[k] = min over d in [d_lo, d_hi] of src[k - d] + profile[d - d_lo], for k below `count`
// rounded up to whole lanes.
[[gnu::target_clones("avx2", "default")]] void erode_taps(const float* src, std::size_t count,
                                                          const float* profile, std::ptrdiff_t d_lo,
                                                          std::ptrdiff_t d_hi, float* out) {
    Lanes best, v;
    for (std::size_t k = 0; k < count; k += kLanes) {
        best = Lanes{} + kNone;
        for (std::ptrdiff_t d = d_lo; d <= d_hi; ++d) {
            load(v, src + static_cast<std::ptrdiff_t>(k) - d);
            v += profile[d - d_lo];
            keep_lower(best, v);
        }
        store(out + k, best);
    }
}

std::size_t gcd(std::size_t a, std::size_t b) {
    while (b) a = std::exchange(b, a % b);
    return a;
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
    stride_ = 0;
    bool any = false;
    for (const RowPoint& p : points) {
        const std::int64_t i = field.column_near(p.x);
        if (std::fabs(field.x(i) - p.x) > kRimTolerance) {
            loose_.push_back(p);
            continue;
        }
        const std::int64_t at = i - first_ + static_cast<std::int64_t>(pad_);
        if (at < 0 || at >= static_cast<std::int64_t>(vertices_.size())) continue;  // beyond reach
        float& v = vertices_[static_cast<std::size_t>(at)];
        v = std::min(v, static_cast<float>(p.z));
        // The vertices' spacing: a relief on a finer grid than its pixels has them n cells apart.
        const auto column = static_cast<std::size_t>(at);
        if (!any) origin_ = column;
        stride_ = gcd(stride_, column > origin_ ? column - origin_ : origin_ - column);
        any = true;
    }
    if (stride_ < 2 || stride_ > 64) stride_ = 1;
    pieces_.clear();
    for (std::size_t k = 1; k < points.size(); ++k) {
        RowPoint a = points[k - 1], e = points[k];
        if (std::fabs(e.x - a.x) < kPointLength) continue;  // a plunge: its vertices cut deepest
        if (a.x > e.x) std::swap(a, e);
        pieces_.push_back({a.x, e.x, a.z, slope_terms(cutter_, (e.z - a.z) / (e.x - a.x))});
    }
    if (stride_ > 1) {
        origin_ %= stride_;
        const std::size_t reach_m = static_cast<std::size_t>(reach / cell) / stride_ + 2;
        compact_pad_ = reach_m + kLanes;
        const std::size_t m_count = (vertices_.size() - origin_ + stride_ - 1) / stride_;
        compact_.assign(m_count + 2 * compact_pad_ + kLanes, kNone);
        for (std::size_t m = 0; m < m_count; ++m)
            compact_[compact_pad_ + m] = vertices_[origin_ + m * stride_];
    }
    // Grid rows at the same distance from the path share their cut: the pair above and below
    // when the path runs along a row of centres.
    const std::int64_t centre = field.row_near(y);
    const bool on_grid = std::fabs(field.y(centre) - y) <= kRimTolerance;
    for (std::int64_t j = j0; j <= j1; ++j) {
        const std::int64_t mirror = on_grid ? 2 * centre - j : j;
        if (on_grid && mirror < j && mirror >= j0) continue;  // done with its pair
        const double b = on_grid ? static_cast<double>(j - centre) * cell : field.y(j) - y;
        if (std::fabs(b) > reach) continue;
        cut_row(field, std::fabs(b));
        lower_row(field.row(static_cast<int>(j)) + first_, cut_.data(), count_);
        if (mirror != j && mirror <= j1)
            lower_row(field.row(static_cast<int>(mirror)) + first_, cut_.data(), count_);
    }
}

void RowSweep::cut_row(const HeightField& field, double b) {
    const double r = cutter_.radius, cell = field.cell();
    const double across = std::min(b, r);
    const double w = std::sqrt(std::max(r * r - across * across, 0.0));
    const auto height_at = [&](double along) {
        return cutter_.height(std::min(std::sqrt(along * along + across * across), r));
    };
    const std::size_t taps = std::min(static_cast<std::size_t>((w + kRimTolerance) / cell) + 1, pad_);
    if (stride_ > 1) {
        erode_by_phase(cell, w, across);
    } else {
        profile_.resize(taps);
        for (std::size_t t = 0; t < taps; ++t)
            profile_[t] = static_cast<float>(height_at(static_cast<double>(t) * cell));
        erode_row(vertices_.data() + pad_, count_, profile_.data(), taps, cut_.data());
    }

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
    const double first_x = static_cast<double>(field.first_i() + first_) * cell, per_cell = 1 / cell;
    const auto last = static_cast<std::int64_t>(count_) - 1;
    // Whole-number rounding without the library's calls: the positions lie within the row.
    const auto whole_up = [](double v) {
        const auto t = static_cast<std::int64_t>(v);
        return t + (static_cast<double>(t) < v);
    };
    const auto whole_down = [](double v) {
        const auto t = static_cast<std::int64_t>(v);
        return t - (static_cast<double>(t) > v);
    };
    for (const Piece& piece : pieces_) {
        const DeepestPoint deepest = deepest_point(cutter_, piece.terms, across, w);
        const double start = piece.x0 + deepest.offset - first_x, end = piece.x1 + deepest.offset - first_x;
        const std::int64_t from = std::max<std::int64_t>(whole_up(start * per_cell - 1e-9), 0);
        const std::int64_t to = std::min<std::int64_t>(whole_down(end * per_cell + 1e-9), last);
        // The cut along the piece at cell i: its line through the deepest points, held to the piece.
        const double base = piece.z0 + deepest.lift;
        for (std::int64_t i = from; i <= to; ++i) {
            const double along = std::clamp(static_cast<double>(i) * cell - start, 0.0, piece.x1 - piece.x0);
            float& c = cut_[static_cast<std::size_t>(i)];
            c = std::min(c, static_cast<float>(base + piece.terms.slope * along));
        }
    }
}

void RowSweep::erode_by_phase(double cell, double w, double across) {
    const auto n = static_cast<std::ptrdiff_t>(stride_), o = static_cast<std::ptrdiff_t>(origin_);
    const auto pad = static_cast<std::ptrdiff_t>(pad_), count = static_cast<std::ptrdiff_t>(count_);
    const auto reach = std::min(static_cast<std::ptrdiff_t>((w + kRimTolerance) / cell), pad - 1);
    const auto floor_div = [](std::ptrdiff_t a, std::ptrdiff_t b) {
        return a >= 0 ? a / b : -((-a + b - 1) / b);
    };
    for (std::ptrdiff_t p = 0; p < n; ++p) {
        // Output column c = o + q n + p takes vertex m = q - d at |d n + p| cells.
        const std::ptrdiff_t d_lo = -floor_div(reach + p, n), d_hi = floor_div(reach - p, n);
        const std::ptrdiff_t q0 = -floor_div(o + p - pad, n), q1 = floor_div(pad + count - 1 - o - p, n);
        if (q0 > q1) continue;
        const auto outputs = static_cast<std::size_t>(q1 - q0 + 1);
        phase_.resize((outputs + kLanes - 1) / kLanes * kLanes);
        if (d_lo > d_hi) {
            std::fill(phase_.begin(), phase_.end(), kNone);
        } else {
            profile_.resize(static_cast<std::size_t>(d_hi - d_lo + 1));
            for (std::ptrdiff_t d = d_lo; d <= d_hi; ++d) {
                const double along = static_cast<double>(std::abs(d * n + p)) * cell;
                profile_[static_cast<std::size_t>(d - d_lo)] = static_cast<float>(
                    cutter_.height(std::min(std::sqrt(along * along + across * across), cutter_.radius)));
            }
            erode_taps(compact_.data() + static_cast<std::ptrdiff_t>(compact_pad_) + q0, outputs,
                       profile_.data(), d_lo, d_hi, phase_.data());
        }
        for (std::size_t k = 0; k < outputs; ++k)
            cut_[static_cast<std::size_t>(o + (q0 + static_cast<std::ptrdiff_t>(k)) * n + p - pad)] =
                phase_[k];
    }
}

}  // namespace velkaro
