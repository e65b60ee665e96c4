// Target heights between pixels come from the two triangles of each square of four pixels that
// the STL export makes, so a cell between pixels is compared with the exported surface.
#include "core/sim/deviation.h"

#include <algorithm>
#include <cmath>

#include "core/relief/brightness.h"
#include "core/text/error.h"

namespace velkaro {

// u and v are pixel coordinates, with pixel centres coile_ apart: coile_ 0.5 and x_mm 1.25 give u
// = 2.5.
bool ReliefTarget::z_at(double x_mm, double y_mm, double& z) const {
    if (z_.empty()) return false;
    const double u = x_mm / coile_, v = y_mm / coile_;
    // Centres a hair outside the hull still belong to the edge pixels.
    constexpr double kEdge = 1e-6;
    if (u < -kEdge || v < -kEdge || u > width_ - 1 + kEdge || v > height_ - 1 + kEdge) return false;
    // Clamped to the last full square, so u = width_-1 gives x = width_-2 with fx = 1; a
    // one-pixel-wide target gives x = x1 = 0.
    const int x = std::clamp(static_cast<int>(std::floor(u)), 0, std::max(width_ - 2, 0));
    const int g = std::clamp(static_cast<int>(std::floor(v)), 0, std::max(height_ - 2, 0));
    const double fx = std::clamp(u - x, 0.0, 1.0), fy = std::clamp(v - g, 0.0, 1.0);
    const int x1 = std::min(x + 1, width_ - 1), g1 = std::min(g + 1, height_ - 1);
    const double z00 = at(x, g), z10 = at(x1, g), z01 = at(x, g1), z11 = at(x1, g1);
    // The STL export's diagonal runs from the square's lower-left to its upper-right pixel here.
    z = fx >= fy ? z00 + fx * (z10 - z00) + fy * (z11 - z10) : z00 + fy * (z01 - z00) + fx * (z11 - z01);
    return true;
}

// Runs the brightness test into a plane and maps each pixel's level through depth_levels to its
// target depth, row by row, pixel (x, g) at g*w + x.
ReliefTarget relief_target(Job& job, UiPort& ui) {
    if (job.picture.obraz.empty()) throw Error("No picture is loaded");
    BrightnessPlane plane;
    brightness_test(job, ui, &plane);
    const DepthLevels levels = depth_levels(job.params, job.relief.stats, plane.white());
    const int w = plane.width(), h = plane.height();
    std::vector<float> z(static_cast<std::size_t>(w) * h);
    for (int g = 0; g < h; ++g)
        for (int x = 0; x < w; ++x) z[static_cast<std::size_t>(g) * w + x] = levels[plane.at(x, g)].z;
    return ReliefTarget(w, h, job.params.coile, std::move(z));
}

// dev is carved minus target: above 0 material was left, below 0 the cutter went too deep; cells
// outside the target are skipped and not counted.
Deviation deviation(const HeightField& field, const ReliefTarget& target) {
    Deviation d;
    long double sum = 0;
    std::uint64_t within = 0;
    for (int j = 0; j < field.height(); ++j)
        for (int i = 0; i < field.width(); ++i) {
            double z = 0;
            if (!target.z_at(field.x(i), field.y(j), z)) continue;
            const double dev = field.at(i, j) - z;
            ++d.cells;
            sum += std::fabs(dev);
            within += std::fabs(dev) <= kWithinMm;
            // Only a strictly larger value replaces the record, so on a tie the earliest cell in
            // row order keeps the position.
            if (-dev > d.gouge_max) {
                d.gouge_max = -dev;
                d.gouge_x = field.x(i);
                d.gouge_y = field.y(j);
            }
            if (dev > d.left_max) {
                d.left_max = dev;
                d.left_x = field.x(i);
                d.left_y = field.y(j);
            }
        }
    // With no cell over the target, mean_abs and within_share keep their default values.
    if (d.cells > 0) {
        d.mean_abs = static_cast<double>(sum / d.cells);
        d.within_share = static_cast<double>(within) / static_cast<double>(d.cells);
    }
    return d;
}

namespace {

std::uint32_t rgb_of(double r, double g, double b) {
    const auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    // Packs as 0x00BBGGRR after clamping to 0..1 and rounding: 0.2 becomes 51, 0.8 becomes 204.
    return byte(r) | byte(g) << 8 | byte(b) << 16;
}

}  // namespace

std::uint32_t deviation_colour(double deviation_mm) {
    const double size = std::fabs(deviation_mm);
    if (size <= kWithinMm) return rgb_of(0.2, 0.8, 0.2);
    // From pale at the edge of the green band to full at kDeviationFullMm.
    const double t = std::min((size - kWithinMm) / (kDeviationFullMm - kWithinMm), 1.0);
    const double pale = 0.75 * (1 - t);
    return deviation_mm > 0 ? rgb_of(pale, pale, 1) : rgb_of(1, pale, pale);
}

std::vector<std::uint32_t> deviation_colours(const HeightField& field, const ReliefTarget& target) {
    // Row 0 first, in the same cell order as the field; cells that z_at cannot place keep
    // kOffTargetColour.
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(field.width()) * field.height(),
                                       kOffTargetColour);
    for (int j = 0; j < field.height(); ++j)
        for (int i = 0; i < field.width(); ++i) {
            double z = 0;
            if (target.z_at(field.x(i), field.y(j), z))
                colours[static_cast<std::size_t>(j) * field.width() + i] =
                    deviation_colour(field.at(i, j) - z);
        }
    return colours;
}

}  // namespace velkaro
