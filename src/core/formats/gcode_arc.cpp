// Arcs cut into chords, as the controller cuts them.
#include "core/formats/gcode_arc.h"

#include <cmath>
#include <numbers>

namespace velkaro {

namespace {

constexpr double kArcEpsilon = 5e-7;  // angles this close to 0 make a full circle

}  // namespace

bool plan_arc(const double from[3], const double to[3], int plane, bool clockwise, const ArcWords& w,
              ArcShape& arc) {
    // Plane 17 puts X and Y in the plane with Z across it; 18 gives Z, X with Y across; 19 gives
    // Y, Z with X across.
    int a0 = 0, a1 = 1, lin = 2;
    if (plane == 18) {
        a0 = 2, a1 = 0, lin = 1;
    } else if (plane == 19) {
        a0 = 1, a1 = 2, lin = 0;
    }
    const double x = to[a0] - from[a0], y = to[a1] - from[a1];
    double off0 = 0, off1 = 0, radius = 0;
    if (w.has_r) {
        double r = w.r;
        if (x == 0 && y == 0) return false;
        // h starts as (2r)^2 minus the squared chord; it is negative when the ends are farther
        // apart than the diameter.
        double h = 4 * r * r - x * x - y * y;
        if (h < 0) return false;
        // After this step, 0.5 * h * chord length is the centre's distance from the chord's
        // midpoint, which is sqrt(r^2 - d^2/4). The sign of h chooses the side of the chord, and a
        // negative R flips that side. For example, from (0,0) to (10,0) with R 5 gives h = 0 and a
        // centre offset of (5,0).
        h = -std::sqrt(h) / std::hypot(x, y);
        if (!clockwise) h = -h;
        if (r < 0) {
            h = -h;
            r = -r;
        }
        off0 = 0.5 * (x - y * h);
        off1 = 0.5 * (y + x * h);
        radius = r;
    } else {
        if (!w.has_ijk[a0] && !w.has_ijk[a1]) return false;
        off0 = w.ijk[a0];
        off1 = w.ijk[a1];
        radius = std::hypot(off0, off1);
        const double miss = std::fabs(std::hypot(x - off0, y - off1) - radius);
        // A miss of up to 0.005 always passes; above that the arc is refused when the miss exceeds
        // 0.5 or 0.1 % of the radius. For example, a radius of 100 allows a miss of up to 0.1.
        if (miss > 0.005 && (miss > 0.5 || miss > 0.001 * radius)) return false;
    }
    arc = ArcShape{a0, a1, lin, off0, off1, radius, clockwise};
    // `arc` is filled in even when false is returned for a value that is not finite.
    return std::isfinite(radius) && std::isfinite(off0) && std::isfinite(off1);
}

ArcCut cut_arc(const ArcShape& arc, const double from[3], const double to[3], double tolerance) {
    const double c0 = from[arc.a0] + arc.off0, c1 = from[arc.a1] + arc.off1;
    const double r0 = -arc.off0, r1 = -arc.off1;
    const double t0 = to[arc.a0] - c0, t1 = to[arc.a1] - c1;
    ArcCut cut;
    // atan2 of the cross product and the dot product of the start and end radius vectors gives the
    // signed angle in (-pi, pi].
    cut.angle = std::atan2(r0 * t1 - r1 * t0, r0 * t0 + r1 * t1);
    // A clockwise arc needs a negative angle, so an angle of about zero or more loses a full turn;
    // equal ends therefore give a whole circle.
    if (arc.clockwise) {
        if (cut.angle >= -kArcEpsilon) cut.angle -= 2 * std::numbers::pi;
    } else if (cut.angle <= kArcEpsilon) {
        cut.angle += 2 * std::numbers::pi;
    }
    // A chord whose half-length is sqrt(t(2r - t)) lies at most t from the arc; for r = 10 and t =
    // 0.002 this is about 0.2.
    const double chord_room = std::sqrt(tolerance * (2 * arc.radius - tolerance));
    // This divides half the arc length by that half-chord: a full circle of r = 10 gives
    // floor(31.4 / 0.2) = 157 chords.
    const double wanted = std::floor(std::fabs(0.5 * cut.angle * arc.radius) / chord_room);
    cut.chords = wanted >= 1
                     ? static_cast<std::uint64_t>(std::fmin(wanted, static_cast<double>(kMaxChordsPerArc)))
                     : 0;
    return cut;
}

void arc_point(const ArcShape& arc, const double from[3], const double to[3], const ArcCut& cut,
               std::uint64_t i, double p[3]) {
    const double c0 = from[arc.a0] + arc.off0, c1 = from[arc.a1] + arc.off1;
    const double r0 = -arc.off0, r1 = -arc.off1;
    const double n = static_cast<double>(i), of = static_cast<double>(cut.chords);
    // The angle is split into equal steps, i / chords of the sweep.
    const double phi = cut.angle * n / of;
    const double c = std::cos(phi), s = std::sin(phi);
    // The start radius vector is rotated by phi around the centre.
    p[arc.a0] = c0 + r0 * c - r1 * s;
    p[arc.a1] = c1 + r0 * s + r1 * c;
    // The axis across the plane moves linearly with the same fraction, so an arc with a change
    // across the plane becomes a helix.
    p[arc.lin] = from[arc.lin] + (to[arc.lin] - from[arc.lin]) * n / of;
}

}  // namespace velkaro
