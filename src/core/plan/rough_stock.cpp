// The stock model of the roughing: a height per pixel centre, cut by the swept body of the cutter.
#include "core/plan/rough_stock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velkaro {

namespace {

void centre_span(double from, double to, double coile, std::int32_t count, std::int32_t& first,
                 std::int32_t& last) {
    first = static_cast<std::int32_t>(std::max(std::ceil(from / coile - 1e-9), 0.0));
    last = static_cast<std::int32_t>(std::min(std::floor(to / coile + 1e-9), static_cast<double>(count) - 1));
}

}  // namespace

RoughStock::RoughStock(const ReliefSurface& surface, CutterForm cutter, double top)
    : width_(surface.width),
      height_(surface.height),
      coile_(surface.coile),
      cutter_(cutter),
      z_(static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height),
         static_cast<float>(top)) {}

void RoughStock::cut_along_row(const TipPoint& a, const TipPoint& b) {
    // Along a row the centres of each picture row within reach form one run of columns, and the
    // flat cutter's lowest point over a centre is the lower end of the part of the move in reach.
    const double radius = cutter_.radius;
    const double vx = b.x - a.x, dz = b.z - a.z;
    std::int32_t r0, r1;
    centre_span(a.y - radius, a.y + radius, coile_, height_, r0, r1);
    for (std::int32_t r = r0; r <= r1; ++r) {
        const double dy = r * coile_ - a.y;
        const double across = radius * radius - dy * dy;
        if (across < 0) continue;
        const double w = std::sqrt(across);
        std::int32_t c0, c1;
        centre_span(std::min(a.x, b.x) - w, std::max(a.x, b.x) + w, coile_, width_, c0, c1);
        float* row = &z_[static_cast<std::size_t>(r) * static_cast<std::size_t>(width_)];
        for (std::int32_t c = c0; c <= c1; ++c) {
            double lowest = std::min(a.z, b.z);
            if (dz != 0 && vx != 0) {
                const double x = c * coile_;
                const double t0 = std::clamp((x - w - a.x) / vx, 0.0, 1.0),
                             t1 = std::clamp((x + w - a.x) / vx, 0.0, 1.0);
                lowest = std::min(a.z + t0 * dz, a.z + t1 * dz);
            }
            if (lowest < row[c]) row[c] = static_cast<float>(lowest);
        }
    }
}

void RoughStock::cut(const TipPoint& a, const TipPoint& b) {
    const double radius = cutter_.radius;
    const double vx = b.x - a.x, vy = b.y - a.y, dz = b.z - a.z;
    const double qa = vx * vx + vy * vy;
    const bool flat = cutter_.shape == ToolShape::flat || cutter_.shape == ToolShape::none;
    if (flat && vy == 0) return cut_along_row(a, b);
    std::int32_t c0, c1, r0, r1;
    centre_span(std::min(a.x, b.x) - radius, std::max(a.x, b.x) + radius, coile_, width_, c0, c1);
    centre_span(std::min(a.y, b.y) - radius, std::max(a.y, b.y) + radius, coile_, height_, r0, r1);
    for (std::int32_t r = r0; r <= r1; ++r) {
        for (std::int32_t c = c0; c <= c1; ++c) {
            const double ux = a.x - c * coile_, uy = a.y - r * coile_;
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
            auto body = [&](double t) {
                const double px = ux + t * vx, py = uy + t * vy;
                return a.z + t * dz + cutter_.height(std::min(std::sqrt(px * px + py * py), radius));
            };
            double lowest;
            if (flat) {
                lowest = std::min(a.z + t0 * dz, a.z + t1 * dz);
            } else {
                // The body's height over the centre is convex along the move: a golden-section
                // search finds its least value, or a value above it, never one below.
                double lo = t0, hi = t1;
                constexpr double g = 0.6180339887498949;
                for (int i = 0; i < 40 && hi - lo > 1e-9; ++i) {
                    const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
                    if (body(m1) <= body(m2))
                        hi = m2;
                    else
                        lo = m1;
                }
                lowest = std::min({body((lo + hi) / 2), body(t0), body(t1)});
            }
            float& z = z_[static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(c)];
            if (lowest < z) z = static_cast<float>(lowest);
        }
    }
}

void RoughStock::cut_row(std::int32_t row, std::int32_t first, const double* z, std::size_t n) {
    // The circle shrunk by how far the written X and Y may lie off the centres: nothing when the
    // pixel is a whole number of thousandths, else half a thousandth.
    const double thousandths = coile_ * 1000;
    const double off = std::abs(thousandths - std::round(thousandths)) < 1e-9 ? 0.0 : 0.0005;
    const double radius = std::max(0.0, cutter_.radius - off);
    const auto rows = static_cast<std::int32_t>(std::floor(radius / coile_ + 1e-9));
    const auto count = static_cast<std::int32_t>(n);
    std::vector<std::int32_t> queue(n + 1);
    for (std::int32_t dy = -rows; dy <= rows; ++dy) {
        const std::int32_t r = row + dy;
        if (r < 0 || r >= height_) continue;
        const double across = std::max(0.0, radius * radius - (dy * coile_) * (dy * coile_));
        const auto half = static_cast<std::int32_t>(std::floor(std::sqrt(across) / coile_ + 1e-9));
        float* out = &z_[static_cast<std::size_t>(r) * static_cast<std::size_t>(width_)];
        // Sliding minimum of z over the columns [c - half, c + half] of the piece.
        std::size_t head = 0, tail = 0;
        std::int32_t next = 0;
        const std::int32_t from = std::max(0, first - half),
                           to = std::min(width_ - 1, first + count - 1 + half);
        for (std::int32_t c = from; c <= to; ++c) {
            for (; next < count && first + next <= c + half; ++next) {
                while (tail > head && z[queue[tail - 1]] >= z[next]) --tail;
                queue[tail++] = next;
            }
            while (head < tail && first + queue[head] < c - half) ++head;
            if (head == tail) continue;
            const double lowest = z[queue[head]];
            if (lowest < out[c]) out[c] = static_cast<float>(lowest);
        }
    }
}

double RoughStock::highest(double x, double y, double reach) const {
    std::int32_t c0, c1, r0, r1;
    centre_span(x - reach, x + reach, coile_, width_, c0, c1);
    centre_span(y - reach, y + reach, coile_, height_, r0, r1);
    double best = -std::numeric_limits<double>::infinity();
    for (std::int32_t r = r0; r <= r1; ++r)
        for (std::int32_t c = c0; c <= c1; ++c) {
            const double dx = c * coile_ - x, dy = r * coile_ - y;
            if (dx * dx + dy * dy <= reach * reach) best = std::max(best, static_cast<double>(at(c, r)));
        }
    return best;
}

bool RoughStock::way_is_cut(const TipPoint& a, const TipPoint& b, double reach, double allowance) const {
    // Samples a quarter pixel apart: every position between two of them lies within an eighth of
    // a pixel of one, and its tip no lower than the lower of the two.
    const double step = coile_ / 4;
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
    const double widened = reach + step / 2;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
        const double z = a.z + t * (b.z - a.z);
        const double dz = std::abs(b.z - a.z) / steps;
        if (highest(x, y, widened) > z - dz + allowance) return false;
    }
    return true;
}

}  // namespace velkaro
