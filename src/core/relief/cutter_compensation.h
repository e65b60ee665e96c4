// Gouge-free depths for a cutter of a given shape: for every relief point, the highest Z at which
// the cutter, centred there, touches the target surface without cutting below it anywhere.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/model/params.h"
#include "core/model/ui_port.h"
#include "core/relief/brightness.h"

namespace velkaro {

/// mm: a centre this little beyond a cutter's radius counts as within its reach, so that the
/// rounding of a distance never decides whether a centre on the cutter's rim counts.
constexpr double kReachTolerance = 1e-9;

/// Height in mm of the cutter's surface above its tip at `d` mm from its axis: 0 for a flat
/// cutter, R - sqrt(R^2 - d^2) for a ball of radius R (R at d >= R), d / tan(angle / 2) for a V
/// cutter of included angle `angle_deg`. `none` counts as flat.
double cutter_height(ToolShape shape, double radius, double angle_deg, double d);

/// The compensated full-depth Z of every table cell, row 0 first.
class CompensatedDepths {
  public:
    CompensatedDepths() = default;
    /// A grid of `width` x `height` cells holding `z` row after row, rows `stride` cells apart.
    CompensatedDepths(int width, int height, std::size_t stride, std::vector<float> z)
        : width_(width), height_(height), stride_(stride), z_(std::move(z)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return z_.empty(); }
    /// Z of cell (x, y), mm.
    float at(int x, int y) const { return z_[static_cast<std::size_t>(y) * stride_ + x]; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    std::vector<float> z_;
};

/// For every cell p: the largest z with z + h(d) >= D(q) for every cell q whose centre lies
/// within the cutter's radius (srfreza / 2, plus kReachTolerance) of p's centre, cells `coile` mm apart,
/// where D(q) is the Z `levels` gives q's brightness in `plane` and h is cutter_height of the job's shape.
/// Cells outside the picture do not count. Computed in float and double; lets events run after
/// every row and throws Cancelled when the user asked to stop.
CompensatedDepths compensate_depths(const BrightnessPlane& plane, const DepthLevels& levels,
                                    const JobParams& p, UiPort& ui);

}  // namespace velkaro
