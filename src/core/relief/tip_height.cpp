// Gouge-free tip heights by looking at every pixel centre within the cutter's reach, and the exact
// check of a straight move: along the move each centre's margin is convex, so its least value is
// found by a golden-section search over the part of the move that has the centre in reach.
#include "core/relief/tip_height.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/relief/brightness.h"
#include "core/relief/relief_plan.h"

namespace velkaro {

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

// Moves shorter than this (mm across) are not split further.
constexpr double kShortestSplit = 1e-4;
constexpr int kDeepestSplit = 48;

// The columns (or rows) whose centres lie within [from, to] mm, clipped to [0, count).
void centre_range(double from, double to, double coile, std::int32_t count, std::int32_t& first,
                  std::int32_t& last) {
    const double lo = std::ceil(from / coile - 1e-9), hi = std::floor(to / coile + 1e-9);
    first = static_cast<std::int32_t>(std::max(lo, 0.0));
    last = static_cast<std::int32_t>(std::min(hi, static_cast<double>(count) - 1));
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

TipHeight::TipHeight(const ReliefSurface& surface, CutterForm cutter, double offset)
    : surface_(surface), cutter_(cutter), offset_(offset) {}

double TipHeight::at(double x, double y) const {
    const double radius = cutter_.radius, coile = surface_.coile;
    std::int32_t c0, c1, r0, r1;
    centre_range(x - radius, x + radius, coile, surface_.width, c0, c1);
    centre_range(y - radius, y + radius, coile, surface_.height, r0, r1);
    double best = kNone;
    const double reach = radius * radius;
    for (std::int32_t r = r0; r <= r1; ++r) {
        const double dy = r * coile - y;
        for (std::int32_t c = c0; c <= c1; ++c) {
            const double dx = c * coile - x;
            const double d2 = dx * dx + dy * dy;
            if (d2 > reach) continue;
            const double need = surface_.at(c, r) + offset_ - cutter_.height(std::sqrt(d2));
            if (need > best) best = need;
        }
    }
    return best;
}

double TipHeight::shortfall(const TipPoint& a, const TipPoint& b, double* worst_t) const {
    const double radius = cutter_.radius, coile = surface_.coile;
    const double vx = b.x - a.x, vy = b.y - a.y, dz = b.z - a.z;
    const double qa = vx * vx + vy * vy;
    std::int32_t c0, c1, r0, r1;
    centre_range(std::min(a.x, b.x) - radius, std::max(a.x, b.x) + radius, coile, surface_.width, c0, c1);
    centre_range(std::min(a.y, b.y) - radius, std::max(a.y, b.y) + radius, coile, surface_.height, r0, r1);
    const bool flat = cutter_.shape == ToolShape::flat || cutter_.shape == ToolShape::none;
    double worst = kNone, at_t = 0;
    for (std::int32_t r = r0; r <= r1; ++r) {
        for (std::int32_t c = c0; c <= c1; ++c) {
            const double ux = a.x - c * coile, uy = a.y - r * coile;
            // The part [t0, t1] of the move whose tip has this centre within reach.
            double t0 = 0, t1 = 1;
            const double qc = ux * ux + uy * uy - radius * radius;
            if (qa == 0) {
                if (qc > 0) continue;
            } else {
                const double qb = 2 * (ux * vx + uy * vy);
                const double disc = qb * qb - 4 * qa * qc;
                if (disc < 0) continue;
                const double root = std::sqrt(disc);
                t0 = std::max(0.0, (-qb - root) / (2 * qa));
                t1 = std::min(1.0, (-qb + root) / (2 * qa));
                if (t0 > t1) continue;
            }
            const double top = surface_.at(c, r) + offset_;
            // The cutter's height above this centre at t: z(t) + h(d(t)), convex in t.
            auto body = [&](double t) {
                const double px = ux + t * vx, py = uy + t * vy;
                const double d = std::min(std::sqrt(px * px + py * py), radius);
                return a.z + t * dz + cutter_.height(d);
            };
            // A bound from below first: the lower end of the move with the cutter's lowest point.
            const double lowest = std::min(a.z + t0 * dz, a.z + t1 * dz);
            if (top - lowest <= worst) continue;
            double t_min;
            if (flat) {
                t_min = dz >= 0 ? t0 : t1;
            } else {
                double lo = t0, hi = t1;
                constexpr double g = 0.6180339887498949;
                double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
                double f1 = body(m1), f2 = body(m2);
                for (int i = 0; i < 60 && hi - lo > 1e-12; ++i) {
                    if (f1 <= f2) {
                        hi = m2;
                        m2 = m1;
                        f2 = f1;
                        m1 = hi - g * (hi - lo);
                        f1 = body(m1);
                    } else {
                        lo = m1;
                        m1 = m2;
                        f1 = f2;
                        m2 = lo + g * (hi - lo);
                        f2 = body(m2);
                    }
                }
                t_min = (lo + hi) / 2;
                // The ends of the interval take part too: the search keeps inside it.
                if (body(t0) < body(t_min)) t_min = t0;
                if (body(t1) < body(t_min)) t_min = t1;
            }
            const double dip = top - body(t_min);
            if (dip > worst) {
                worst = dip;
                at_t = t_min;
            }
        }
    }
    if (worst_t != nullptr) *worst_t = at_t;
    return worst;
}

void TipHeight::safe_path(const TipPoint& a, const TipPoint& b, double slack,
                          std::vector<TipPoint>& out) const {
    refine(a, b, slack, 0, out);
}

void TipHeight::refine(const TipPoint& a, const TipPoint& b, double slack, int depth,
                       std::vector<TipPoint>& out) const {
    double t = 0;
    if (!(shortfall(a, b, &t) > slack)) {
        out.push_back(b);
        return;
    }
    const double across = std::hypot(b.x - a.x, b.y - a.y);
    if (depth >= kDeepestSplit || across < kShortestSplit) {
        // Too short to split: rise at a to the higher of the two ends and the middle's need
        // first, then go across and down to b.
        const double top = std::max({a.z, b.z, at((a.x + b.x) / 2, (a.y + b.y) / 2)});
        if (top > a.z) out.push_back(TipPoint{a.x, a.y, top});
        if (top > b.z) out.push_back(TipPoint{b.x, b.y, top});
        out.push_back(b);
        return;
    }
    // Keep the new point off the ends, so each half is shorter than the move.
    t = std::clamp(t, 0.02, 0.98);
    TipPoint m{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0};
    m.z = std::max(at(m.x, m.y), a.z + t * (b.z - a.z));
    refine(a, m, slack, depth + 1, out);
    refine(m, b, slack, depth + 1, out);
}

}  // namespace velkaro
