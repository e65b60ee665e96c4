// The capsule of a ball's move: the lowest point inside it on a vertical line is the lower end of
// one of the two end balls or, where it projects inside the move, the lower root of the cylinder
// around the centres' segment.
#include "core/plan/finish_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velkaro {

double move_shortfall(const TipHeight& tip, const TipPoint& a, const TipPoint& b) {
    const CutterForm& cutter = tip.cutter();
    if (cutter.shape != ToolShape::ball) return tip.shortfall(a, b);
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
    for (std::int32_t row = row0; row <= row1; ++row) {
        const double qy = row * coile;
        for (std::int32_t col = col0; col <= col1; ++col) {
            const double qx = col * coile;
            const double ex = qx - a.x, ey = qy - a.y;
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
        }
    }
    return worst;
}

}  // namespace velkaro
