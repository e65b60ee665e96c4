// The capsule of a ball's move: the lowest point inside it on a vertical line is the lower end of
// one of the two end balls or, where it projects inside the move, the lower root of the cylinder
// around the centres' segment.
#include "core/plan/finish_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velkaro {

namespace {

// The worst dip of a ball's move; with `prune`, centres the bound clears are passed over and the
// search stops at the first dip beyond `slack` (returning it).
template <bool prune>
double ball_shortfall(const TipHeight& tip, const TipPoint& a, const TipPoint& b, double slack) {
    const CutterForm& cutter = tip.cutter();
    const ReliefSurface& s = tip.surface();
    const double r = cutter.radius, r2 = r * r, coile = s.coile;
    const double wx = b.x - a.x, wy = b.y - a.y, wz = b.z - a.z;
    const double ww = wx * wx + wy * wy + wz * wz, flat = wx * wx + wy * wy;
    const double c0z = a.z + r, c1z = b.z + r;  // the ball's centre at each end
    // The centres within reach of the move's box.
    const auto first = [coile](double from) {
        return static_cast<std::int32_t>(std::max(0.0, std::ceil(from / coile - 1e-9)));
    };
    const auto last = [coile](double to, std::int32_t count) {
        return static_cast<std::int32_t>(std::min(count - 1.0, std::floor(to / coile + 1e-9)));
    };
    const std::int32_t col0 = first(std::min(a.x, b.x) - r), col1 = last(std::max(a.x, b.x) + r, s.width);
    const std::int32_t row0 = first(std::min(a.y, b.y) - r), row1 = last(std::max(a.y, b.y) + r, s.height);
    double worst = -std::numeric_limits<double>::infinity();
    const double offset = tip.offset();
    const double z_low = std::min(a.z, b.z), half_over_r = 0.5 / r;
    for (std::int32_t row = row0; row <= row1; ++row) {
        const double qy = row * coile;
        for (std::int32_t col = col0; col <= col1; ++col) {
            const double qx = col * coile;
            const double ex = qx - a.x, ey = qy - a.y;
            if constexpr (prune) {
                // The body over this centre never lies below the move's lower end plus the
                // cutter's height at the centre's least distance from the move; d^2 / 2r is under
                // that height.
                const double need = s.at(col, row) + offset - z_low - slack;
                if (need <= 0) continue;
                const double along = flat > 0 ? std::clamp((ex * wx + ey * wy) / flat, 0.0, 1.0) : 0.0;
                const double dx = ex - along * wx, dy = ey - along * wy;
                const double d2 = dx * dx + dy * dy;
                if (d2 > r2 || need <= d2 * half_over_r || need <= r - std::sqrt(r2 - d2)) continue;
            }
            const double e0 = ex * ex + ey * ey;
            const double fx = qx - b.x, fy = qy - b.y;
            const double e1 = fx * fx + fy * fy;
            double low = std::numeric_limits<double>::infinity();
            if (e0 <= r2) low = c0z - std::sqrt(r2 - e0);
            if (e1 <= r2) low = std::min(low, c1z - std::sqrt(r2 - e1));
            if (flat > 0) {
                // Points (qx, qy, c0z + sg) at distance r from the centres' line: A sg^2 - 2 B sg + C = 0.
                const double k = ex * wx + ey * wy;
                const double A = flat / ww, B = k * wz / ww, C = e0 - k * k / ww - r2;
                const double disc = B * B - A * C;
                if (disc >= 0) {
                    const double sg = (B - std::sqrt(disc)) / A;
                    const double t = (k + sg * wz) / ww;
                    if (t >= 0 && t <= 1) low = std::min(low, c0z + sg);
                }
            }
            if (!std::isfinite(low)) continue;
            const double dip = s.at(col, row) + offset - low;
            if (dip > worst) worst = dip;
            if (prune && worst > slack) return worst;
        }
    }
    return worst;
}

}  // namespace

double move_shortfall(const TipHeight& tip, const TipPoint& a, const TipPoint& b) {
    if (tip.cutter().shape != ToolShape::ball) return tip.shortfall(a, b);
    return ball_shortfall<false>(tip, a, b, 0);
}

bool move_dips(const TipHeight& tip, const TipPoint& a, const TipPoint& b, double slack) {
    if (tip.cutter().shape != ToolShape::ball) return tip.shortfall(a, b) > slack;
    return ball_shortfall<true>(tip, a, b, slack) > slack;
}

}  // namespace velkaro
