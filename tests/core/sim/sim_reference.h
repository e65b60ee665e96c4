// The slow, obvious cut of a move for the simulation's tests: the lowest cutter surface over a
// cell among densely sampled tip positions along the move.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/sim/move_sweep.h"

namespace velkaro::test {

/// min over sampled t of z(t) + h(|c - p(t)|) for the samples within the radius: 2000 even
/// steps, the point nearest the cell, then 400 steps across the best step's neighbours. +inf
/// when no sample comes within the radius.
/// A cutter of `shape` with `diameter` mm and, for V, the included `angle` in degrees.
inline SimCutter cutter(ToolShape shape, double diameter, double angle = 90) {
    SimCutter c;
    c.shape = shape;
    c.radius = diameter / 2;
    c.angle_deg = angle;
    return c;
}

inline double reference_cut(const SimCutter& c, const PathPoint3& a, const PathPoint3& b, double cx,
                            double cy) {
    const auto at = [&](double t) {
        const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y), z = a.z + t * (b.z - a.z);
        const double d = std::hypot(cx - x, cy - y);
        return d <= c.radius + kRimTolerance ? z + c.height(std::min(d, c.radius))
                                             : std::numeric_limits<double>::infinity();
    };
    constexpr int kSteps = 2000;
    double best = std::numeric_limits<double>::infinity(), best_t = 0;
    const auto sample = [&](double t) {
        const double v = at(std::clamp(t, 0.0, 1.0));
        if (v < best) {
            best = v;
            best_t = std::clamp(t, 0.0, 1.0);
        }
    };
    for (int k = 0; k <= kSteps; ++k) sample(static_cast<double>(k) / kSteps);
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    if (len2 > 0) sample(((cx - a.x) * dx + (cy - a.y) * dy) / len2);
    const double around = best_t;
    for (int k = -400; k <= 400; ++k) sample(around + 2.0 * k / (400.0 * kSteps));
    return best;
}

}  // namespace velkaro::test
