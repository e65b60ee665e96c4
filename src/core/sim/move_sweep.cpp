// The cut of a straight move is convex along the move for every cutter shape, so its minimum over
// a cell is the deepest point of sim_cutter clamped to the stretch of the move within reach.
#include "core/sim/move_sweep.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

bool cut_at(const SimCutter& c, const PathPoint3& a, const PathPoint3& b, double cx, double cy, double& z) {
    const double r = c.radius, reach = r + kRimTolerance;
    const double px = cx - a.x, py = cy - a.y;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length < kPointLength) {
        const double d = std::hypot(px, py);
        if (d > reach) return false;
        z = std::min(a.z, b.z) + c.height(std::min(d, r));
        return true;
    }
    const double ux = dx / length, uy = dy / length;
    const double along = px * ux + py * uy;
    const double across = std::min(std::fabs(px * uy - py * ux), r);
    if (std::fabs(px * uy - py * ux) > reach) return false;
    const double w = std::sqrt(std::max(r * r - across * across, 0.0));
    const double lo = std::max(0.0, along - w - kRimTolerance),
                 hi = std::min(length, along + w + kRimTolerance);
    if (lo > hi) return false;
    const double slope = (b.z - a.z) / length;
    const double s = std::clamp(along - deepest_point(c, slope, across, w).offset, lo, hi);
    const double e = along - s;
    z = a.z + slope * s + c.height(std::min(std::sqrt(e * e + across * across), r));
    return true;
}

namespace {

// The columns [from, to] whose centres may lie within `reach` of the move at row height `y`.
bool columns_at(const HeightField& f, const PathPoint3& a, const PathPoint3& b, double reach, double y,
                std::int64_t& from, std::int64_t& to) {
    double x_lo = std::min(a.x, b.x), x_hi = std::max(a.x, b.x);
    const double dy = b.y - a.y;
    if (std::fabs(dy) > kPointLength) {
        // Only the stretch of the move within `reach` of the row in Y can touch it.
        double t0 = (y - reach - a.y) / dy, t1 = (y + reach - a.y) / dy;
        if (t0 > t1) std::swap(t0, t1);
        t0 = std::max(t0, 0.0);
        t1 = std::min(t1, 1.0);
        if (t0 > t1) return false;
        const double x0 = a.x + t0 * (b.x - a.x), x1 = a.x + t1 * (b.x - a.x);
        x_lo = std::min(x0, x1);
        x_hi = std::max(x0, x1);
    } else if (std::fabs(y - a.y) > reach) {
        return false;
    }
    from = std::max<std::int64_t>(f.column_near(x_lo - reach) - 1, 0);
    to = std::min<std::int64_t>(f.column_near(x_hi + reach) + 1, f.width() - 1);
    return from <= to;
}

}  // namespace

float sweep_move(HeightField& field, const SimCutter& c, const PathPoint3& a, const PathPoint3& b,
                 int row_from, int row_to) {
    const double reach = c.radius + kRimTolerance;
    const std::int64_t j0 = std::max<std::int64_t>(field.row_near(std::min(a.y, b.y) - reach) - 1, row_from);
    const std::int64_t j1 =
        std::min<std::int64_t>(field.row_near(std::max(a.y, b.y) + reach) + 1, row_to - 1);
    float removed = 0;
    for (std::int64_t j = j0; j <= j1; ++j) {
        const double y = field.y(j);
        std::int64_t i0 = 0, i1 = -1;
        if (!columns_at(field, a, b, reach, y, i0, i1)) continue;
        for (std::int64_t i = i0; i <= i1; ++i) {
            double z = 0;
            if (cut_at(c, a, b, field.x(i), y, z))
                removed = std::max(
                    removed, field.lower(static_cast<int>(i), static_cast<int>(j), static_cast<float>(z)));
        }
    }
    return removed;
}

}  // namespace velkaro
