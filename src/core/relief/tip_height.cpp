// Gouge-free tip heights by looking at the pixel centres within the cutter's reach, nearest rows
// first and rows that cannot matter skipped by the largest S of their blocks of columns, and the
// exact check of a straight move: along the move the height of the cutter's body over a centre is
// convex, and its least value has a closed form for each shape.
#include "core/relief/tip_height.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/relief/brightness.h"
#include "core/relief/relief_plan.h"

namespace velkaro {

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();
constexpr double kFar = std::numeric_limits<double>::infinity();
constexpr float kNoReach = std::numeric_limits<float>::infinity();

// Moves shorter than this (mm across) are not split further.
constexpr double kShortestSplit = 1e-4;
constexpr int kDeepestSplit = 48;

// Columns per block of the blocks' largest S.
constexpr std::int32_t kBlock = 8;

// The columns (or rows) whose centres lie within [from, to] mm, clipped to [0, count); first >
// last when there are none.
void centre_range(double from, double to, double coile, std::int32_t count, std::int32_t& first,
                  std::int32_t& last) {
    const double top = static_cast<double>(count) - 1;
    const double lo = std::ceil(from / coile - 1e-9), hi = std::floor(to / coile + 1e-9);
    if (!(lo <= hi) || hi < 0 || lo > top) {
        first = 0;
        last = -1;
        return;
    }
    first = static_cast<std::int32_t>(std::max(lo, 0.0));
    last = static_cast<std::int32_t>(std::min(hi, top));
}

// The cutter's height at squared distance d2 from its axis (d2 within its reach).
template <ToolShape kShape>
inline double height_at2(double d2, double radius, double slope) {
    if constexpr (kShape == ToolShape::ball) {
        const double rest = radius * radius - d2;
        return radius - std::sqrt(rest > 0 ? rest : 0);
    } else if constexpr (kShape == ToolShape::v) {
        return slope * std::sqrt(d2);
    } else {
        (void)d2;
        (void)radius;
        (void)slope;
        return 0;
    }
}

double to_grid(double v, double grid) {
    return std::nearbyint(v / grid) * grid;
}

// v raised to the grid (a value within a millionth of a step of a grid value stays on it).
double up_to_grid(double v, double grid) {
    return std::ceil(v / grid - 1e-6) * grid;
}

}  // namespace

ReliefSurface relief_surface(Job& job, UiPort& ui) {
    ReliefSurface s;
    if (job.picture.obraz.empty()) return s;
    const BrightnessPlane plane = tested_brightness(job, ui);
    const DepthLevels levels = depth_levels(job.params, job.relief.stats, plane.white());
    s.width = plane.width();
    s.height = plane.height();
    s.coile = job.params.coile;
    s.z.resize(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
    for (std::int32_t r = 0; r < s.height; ++r)
        for (std::int32_t c = 0; c < s.width; ++c)
            s.z[static_cast<std::size_t>(r) * static_cast<std::size_t>(s.width) +
                static_cast<std::size_t>(c)] = levels[plane.at(c, r)].z;
    return s;
}

// A straight move seen from above: its start, its direction and length across, and its Z.
struct TipHeight::Segment {
    double ax = 0, ay = 0, az = 0, bz = 0;
    double ux = 0, uy = 0;  // unit direction across; 0 for a move in Z alone
    double len = 0;         // mm across
    double g = 0;           // rise of the tip per mm across

    Segment(const TipPoint& a, const TipPoint& b) : ax(a.x), ay(a.y), az(a.z), bz(b.z) {
        len = std::hypot(b.x - a.x, b.y - a.y);
        if (len > 0) {
            ux = (b.x - a.x) / len;
            uy = (b.y - a.y) / len;
            g = (b.z - a.z) / len;
        }
    }
};

TipHeight::TipHeight(const ReliefSurface& surface, CutterForm cutter, double offset)
    : surface_(surface), cutter_(cutter), offset_(offset) {
    if (cutter_.shape == ToolShape::v) slope_ = 1 / std::tan(cutter_.angle_deg * (std::numbers::pi / 360.0));
    const std::int32_t w = surface_.width, h = surface_.height;
    blocks_ = (w + kBlock - 1) / kBlock;
    block_max_.assign(static_cast<std::size_t>(blocks_) * static_cast<std::size_t>(std::max(h, 0)),
                      -std::numeric_limits<float>::infinity());
    for (std::int32_t r = 0; r < h; ++r)
        for (std::int32_t c = 0; c < w; ++c) {
            float& m = block_max_[static_cast<std::size_t>(r) * blocks_ + c / kBlock];
            m = std::max(m, surface_.at(c, r));
        }
    // The heights at whole cells off a centre, for the moves between neighbouring centres.
    const double coile = surface_.coile, reach = cutter_.radius + kReachTolerance;
    if (coile > 0 && cutter_.radius > 0)
        reach_cols_ = static_cast<std::int32_t>(std::min(reach / coile, static_cast<double>(std::max(w, h))));
    const std::int32_t n = reach_cols_ + 1;
    beyond_.assign(static_cast<std::size_t>(2 * reach_cols_ + 1) * n, kNoReach);
    for (std::int32_t k = -reach_cols_; k <= reach_cols_; ++k)
        for (std::int32_t m = 0; m < n; ++m) {
            const double dx = m * coile, dy = k * coile, d2 = dx * dx + dy * dy;
            if (d2 <= reach * reach)
                beyond_[static_cast<std::size_t>(k + reach_cols_) * n + m] = static_cast<float>(height2(d2));
        }
}

double TipHeight::height2(double d2) const {
    switch (cutter_.shape) {
        case ToolShape::ball:
            return height_at2<ToolShape::ball>(d2, cutter_.radius, slope_);
        case ToolShape::v:
            return height_at2<ToolShape::v>(d2, cutter_.radius, slope_);
        case ToolShape::none:
        case ToolShape::flat:
            break;
    }
    return 0;
}

float TipHeight::row_max(std::int32_t r, std::int32_t c0, std::int32_t c1) const {
    float m = -std::numeric_limits<float>::infinity();
    const float* row = block_max_.data() + static_cast<std::size_t>(r) * blocks_;
    for (std::int32_t b = c0 / kBlock, last = c1 / kBlock; b <= last; ++b) m = std::max(m, row[b]);
    return m;
}

template <ToolShape kShape>
double TipHeight::at_shape(double x, double y) const {
    const double radius = cutter_.radius, reach = radius + kReachTolerance, r2 = reach * reach;
    const double coile = surface_.coile;
    std::int32_t r0, r1;
    centre_range(y - reach, y + reach, coile, surface_.height, r0, r1);
    double best = kNone;
    if (r0 > r1) return best;
    auto row = [&](std::int32_t r) {
        const double dy = r * coile - y, dy2 = dy * dy;
        if (dy2 > r2) return;
        const double half = std::sqrt(r2 - dy2);
        std::int32_t c0, c1;
        centre_range(x - half, x + half, coile, surface_.width, c0, c1);
        if (c0 > c1) return;
        // No centre of this row lies nearer than dy.
        if (row_max(r, c0, c1) + offset_ - height_at2<kShape>(dy2, radius, slope_) <= best) return;
        const float* z = surface_.z.data() + static_cast<std::size_t>(r) * surface_.width;
        for (std::int32_t c = c0; c <= c1; ++c) {
            const double dx = c * coile - x, d2 = dx * dx + dy2;
            if (d2 > r2) continue;
            const double need = z[c] + offset_ - height_at2<kShape>(d2, radius, slope_);
            if (need > best) best = need;
        }
    };
    // Nearest rows first: they bind most often, and the rows after them are often skipped.
    const std::int32_t mid = std::clamp(static_cast<std::int32_t>(std::lround(y / coile)), r0, r1);
    row(mid);
    for (std::int32_t i = 1; mid - i >= r0 || mid + i <= r1; ++i) {
        if (mid + i <= r1) row(mid + i);
        if (mid - i >= r0) row(mid - i);
    }
    return best;
}

double TipHeight::at(double x, double y) const {
    switch (cutter_.shape) {
        case ToolShape::ball:
            return at_shape<ToolShape::ball>(x, y);
        case ToolShape::v:
            return at_shape<ToolShape::v>(x, y);
        case ToolShape::none:
        case ToolShape::flat:
            break;
    }
    return at_shape<ToolShape::flat>(x, y);
}

// The least height of the cutter's body over the centre (qx, qy) along the move, and where (u mm
// across from the start); infinity when the centre never comes within reach. With the centre e
// off the move's line and s along it from the nearest point, the body lies at
// z(u) + h(sqrt(s^2 + e^2)), convex in u, whose least value solves h'(...) = -g.
template <ToolShape kShape>
double TipHeight::lowest_body(const Segment& s, double qx, double qy, double& u) const {
    const double radius = cutter_.radius, reach = radius + kReachTolerance, r2 = reach * reach;
    const double wx = qx - s.ax, wy = qy - s.ay;
    if (s.len == 0) {
        const double d2 = wx * wx + wy * wy;
        if (d2 > r2) return kFar;
        u = 0;
        return std::min(s.az, s.bz) + height_at2<kShape>(d2, radius, slope_);
    }
    const double along = wx * s.ux + wy * s.uy;
    const double e2 = std::max(0.0, wx * wx + wy * wy - along * along);
    if (e2 > r2) return kFar;
    const double half = std::sqrt(r2 - e2);
    const double u0 = std::max(0.0, along - half), u1 = std::min(s.len, along + half);
    if (u0 > u1) return kFar;
    if constexpr (kShape == ToolShape::ball) {
        u = std::clamp(along - s.g * half / std::sqrt(1 + s.g * s.g), u0, u1);
        const double off = u - along, rest = radius * radius - e2 - off * off;
        return s.az + s.g * u + radius - std::sqrt(rest > 0 ? rest : 0);
    } else if constexpr (kShape == ToolShape::v) {
        if (s.g >= slope_)
            u = u0;
        else if (s.g <= -slope_)
            u = u1;
        else
            u = std::clamp(along - s.g * std::sqrt(e2) / std::sqrt(slope_ * slope_ - s.g * s.g), u0, u1);
        const double off = u - along;
        return s.az + s.g * u + slope_ * std::sqrt(off * off + e2);
    } else {
        u = s.g > 0 ? u0 : u1;
        return s.az + s.g * u;
    }
}

template <ToolShape kShape, bool kStopEarly>
double TipHeight::worst_dip(const TipPoint& a, const TipPoint& b, double stop_above, double* worst_t) const {
    const Segment s(a, b);
    const double radius = cutter_.radius, reach = radius + kReachTolerance, coile = surface_.coile;
    std::int32_t c0, c1, r0, r1;
    centre_range(std::min(a.x, b.x) - reach, std::max(a.x, b.x) + reach, coile, surface_.width, c0, c1);
    centre_range(std::min(a.y, b.y) - reach, std::max(a.y, b.y) + reach, coile, surface_.height, r0, r1);
    const double low = std::min(a.z, b.z), ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
    double worst = kNone, at_t = 0;
    for (std::int32_t r = r0; r <= r1 && c0 <= c1; ++r) {
        const double ry = r * coile;
        const double gap = ry < ylo ? ylo - ry : ry > yhi ? ry - yhi : 0;
        if (gap > reach) continue;
        // No body over this row lies lower than the move's lower end with the cutter's height at
        // the row's distance.
        const double floor = low + height_at2<kShape>(gap * gap, radius, slope_) - offset_;
        const double enough = kStopEarly ? std::max(stop_above, worst) : worst;
        // This row's centres within reach lie no farther across than the reach left at its gap.
        const double half = std::sqrt(std::max(0.0, reach * reach - gap * gap));
        std::int32_t first, last;
        centre_range(std::min(a.x, b.x) - half, std::max(a.x, b.x) + half, coile, surface_.width, first,
                     last);
        if (first > last || row_max(r, first, last) - floor <= enough) continue;
        const float* z = surface_.z.data() + static_cast<std::size_t>(r) * surface_.width;
        for (std::int32_t c = first; c <= last; ++c) {
            if (z[c] - floor <= (kStopEarly ? std::max(stop_above, worst) : worst)) continue;
            double u = 0;
            const double dip = z[c] + offset_ - lowest_body<kShape>(s, c * coile, ry, u);
            if (dip > worst) {
                worst = dip;
                at_t = s.len > 0 ? u / s.len : (a.z <= b.z ? 0 : 1);
                if (kStopEarly && worst > stop_above) return worst;
            }
        }
    }
    if (worst_t != nullptr) *worst_t = at_t;
    return worst;
}

double TipHeight::shortfall(const TipPoint& a, const TipPoint& b, double* worst_t) const {
    switch (cutter_.shape) {
        case ToolShape::ball:
            return worst_dip<ToolShape::ball, false>(a, b, 0, worst_t);
        case ToolShape::v:
            return worst_dip<ToolShape::v, false>(a, b, 0, worst_t);
        case ToolShape::none:
        case ToolShape::flat:
            break;
    }
    return worst_dip<ToolShape::flat, false>(a, b, 0, worst_t);
}

bool TipHeight::dips(const TipPoint& a, const TipPoint& b, double slack) const {
    switch (cutter_.shape) {
        case ToolShape::ball:
            return worst_dip<ToolShape::ball, true>(a, b, slack, nullptr) > slack;
        case ToolShape::v:
            return worst_dip<ToolShape::v, true>(a, b, slack, nullptr) > slack;
        case ToolShape::none:
        case ToolShape::flat:
            break;
    }
    return worst_dip<ToolShape::flat, true>(a, b, slack, nullptr) > slack;
}

double TipHeight::centre_dip(const Segment& s, std::int32_t c, std::int32_t r) const {
    const double qx = c * surface_.coile, qy = r * surface_.coile, top = surface_.at(c, r) + offset_;
    double u = 0;
    switch (cutter_.shape) {
        case ToolShape::ball:
            return top - lowest_body<ToolShape::ball>(s, qx, qy, u);
        case ToolShape::v:
            return top - lowest_body<ToolShape::v>(s, qx, qy, u);
        case ToolShape::none:
        case ToolShape::flat:
            break;
    }
    return top - lowest_body<ToolShape::flat>(s, qx, qy, u);
}

bool TipHeight::column_step_dips(std::int32_t from, std::int32_t to, std::int32_t row, double z_from,
                                 double z_to, double slack) const {
    const double coile = surface_.coile;
    const TipPoint a{from * coile, row * coile, z_from}, b{to * coile, row * coile, z_to};
    const std::int32_t w = surface_.width, h = surface_.height;
    if (from < 0 || from >= w || to < 0 || to >= w || row < 0 || row >= h ||
        (to - from != 1 && from - to != 1))
        return dips(a, b, slack);
    // A centre behind the lower end needs no more along the move than at that end; one beyond
    // the higher end needs no more than at the higher end, so it can make the move dip only when
    // it needs more there than the lower end's height and the slack.
    if (cutter_.shape == ToolShape::ball || cutter_.shape == ToolShape::v) {
        // Over a centre beyond the higher end, the need falls from that end at least as fast as a
        // circle of radius bend: the ball's arc has a smaller radius; a V's height grows by at
        // least slope x t^2 / 2R within reach. The move falls s per mm, so the dip is at most the
        // largest of s t - t^2 / (2 bend) over t up to the move's length.
        const double bend = cutter_.shape == ToolShape::ball ? cutter_.radius : cutter_.radius / slope_;
        const double rise = std::fabs(z_to - z_from), s = rise / coile;
        const double bound = s * bend <= coile ? s * s * bend / 2 : rise - coile * coile / (2 * bend);
        if (bound <= slack) return false;
    }
    const bool flat = cutter_.shape == ToolShape::flat || cutter_.shape == ToolShape::none;
    const bool rising = z_to >= z_from;
    const std::int32_t high = rising ? to : from, away = rising ? to - from : from - to;
    const double need = std::min(z_from, z_to) + slack - offset_;
    const Segment s(a, b);
    const std::int32_t n = reach_cols_ + 1;
    // The columns the rows are looked at in, for the rows' largest S.
    const std::int32_t first = std::max(0, away > 0 ? high : high - reach_cols_),
                       last = std::min(w - 1, away > 0 ? high + reach_cols_ : high);
    for (std::int32_t k = -reach_cols_; k <= reach_cols_; ++k) {
        const std::int32_t r = row + k;
        if (r < 0 || r >= h) continue;
        const float* beyond = beyond_.data() + static_cast<std::size_t>(k + reach_cols_) * n;
        // No cell of this row lies nearer than its first.
        if (row_max(r, first, last) - beyond[0] <= need) continue;
        const float* z = surface_.z.data() + static_cast<std::size_t>(r) * w;
        // A flat cutter needs S of a centre and no more as long as the centre is in reach: only
        // the row's last cell in reach leaves it along the move, all nearer ones stay in reach of
        // the lower end, where they need no more than its height.
        std::int32_t m = 0;
        if (flat) {
            while (m + 1 < n && beyond[m + 1] != kNoReach) ++m;
        }
        for (std::int32_t c = high + away * m; m < n && c >= 0 && c < w; ++m, c += away) {
            if (z[c] - beyond[m] <= need) continue;  // also every cell out of reach
            if (centre_dip(s, c, r) > slack) return true;
        }
    }
    return false;
}

void TipHeight::safe_path(const TipPoint& a, const TipPoint& b, double slack,
                          std::vector<TipPoint>& out) const {
    refine(a, b, slack, 0, 0, out);
}

void TipHeight::safe_path(const TipPoint& a, const TipPoint& b, double slack, double grid,
                          std::vector<TipPoint>& out) const {
    refine(a, b, slack, grid > 0 ? grid : 0, 0, out);
}

void TipHeight::refine(const TipPoint& a, const TipPoint& b, double slack, double grid, int depth,
                       std::vector<TipPoint>& out) const {
    double t = 0;
    // Most moves looked at keep the rule; the quick check says so sooner than the worst dip.
    if (!dips(a, b, slack) || !(shortfall(a, b, &t) > slack)) {
        out.push_back(b);
        return;
    }
    const double across = std::hypot(b.x - a.x, b.y - a.y);
    // Keep the new point off the ends, so each half is shorter than the move.
    t = std::clamp(t, 0.02, 0.98);
    TipPoint m{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0};
    if (grid > 0) {
        m.x = to_grid(m.x, grid);
        m.y = to_grid(m.y, grid);
    }
    const bool splits = !(m.x == a.x && m.y == a.y) && !(m.x == b.x && m.y == b.y);
    if (depth >= kDeepestSplit || across < kShortestSplit || !splits) {
        // Too short to split: rise at a to the higher of the two ends and the middle's need
        // first, then go across and down to b.
        double top = std::max({a.z, b.z, at((a.x + b.x) / 2, (a.y + b.y) / 2)});
        if (grid > 0) top = up_to_grid(top, grid);
        if (top > a.z) out.push_back(TipPoint{a.x, a.y, top});
        if (top > b.z) out.push_back(TipPoint{b.x, b.y, top});
        out.push_back(b);
        return;
    }
    m.z = std::max(at(m.x, m.y), a.z + t * (b.z - a.z));
    if (grid > 0) m.z = up_to_grid(m.z, grid);
    refine(a, m, slack, grid, depth + 1, out);
    refine(m, b, slack, grid, depth + 1, out);
}

}  // namespace velkaro
