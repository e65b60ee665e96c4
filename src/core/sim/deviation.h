// The relief surface a toolpath was made for, and how far the carved surface lies from it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/sim/height_field.h"

namespace velkaro {

/// The relief surface: the full-depth Z of every pixel, row 0 at the picture's bottom edge as the
/// relief G-code places it, pixels `coile` mm apart.
class ReliefTarget {
  public:
    ReliefTarget() = default;
    ReliefTarget(int width, int height, double coile, std::vector<float> z)
        : width_(width), height_(height), coile_(coile), z_(std::move(z)) {}

    bool empty() const { return z_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Z of pixel (x, g), g counted from the bottom row.
    float at(int x, int g) const { return z_[static_cast<std::size_t>(g) * width_ + x]; }
    /// Z at (x_mm, y_mm) on the triangles between pixel points; false outside the pixels' hull.
    bool z_at(double x_mm, double y_mm, double& z) const;

  private:
    int width_ = 0;
    int height_ = 0;
    double coile_ = 0.2;
    std::vector<float> z_;
};

/// The working picture's relief surface: runs the brightness test as the generators do and takes
/// the depth of each pixel's brightness, the Z the PLY and STL exports write for it. Throws
/// Error when no picture is loaded, Cancelled when the user stopped the test.
ReliefTarget relief_target(Job& job, UiPort& ui);

/// The carved surface against the target, over the cells whose centres lie on the target.
struct Deviation {
    std::uint64_t cells = 0;          ///< cells compared
    double gouge_max = 0;             ///< largest target - carved, mm (0 when nothing is below)
    double left_max = 0;              ///< largest carved - target, mm (0 when nothing is above)
    double gouge_x = 0, gouge_y = 0;  ///< centre of the cell of the largest gouge
    double left_x = 0, left_y = 0;    ///< centre of the cell of the most material left
    double mean_abs = 0;              ///< mean |carved - target|, mm
    double within_share = 0;          ///< share of cells within kWithinMm, 0 to 1
};

/// Deviations up to this (mm) either way count as on the target.
inline constexpr double kWithinMm = 0.05;

/// Compares every cell of `field` whose centre lies on `target`.
Deviation deviation(const HeightField& field, const ReliefTarget& target);

/// Colours of the deviation map, 0x00BBGGRR, one per cell, row 0 first: within kWithinMm green;
/// material left shading from pale to full blue at kDeviationFullMm; gouges from pale to full
/// red at kDeviationFullMm; cells off the target grey.
std::vector<std::uint32_t> deviation_colours(const HeightField& field, const ReliefTarget& target);

/// The deviation at which the map's colours are full, mm.
inline constexpr double kDeviationFullMm = 1.0;

/// The map's colour of a deviation `carved - target` in mm.
std::uint32_t deviation_colour(double deviation_mm);

/// The map's colour of cells off the target.
inline constexpr std::uint32_t kOffTargetColour = 0x808080;

}  // namespace velkaro
