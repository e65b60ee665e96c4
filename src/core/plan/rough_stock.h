// What the roughing has left so far: the stock's height at every pixel centre, lowered by every
// cutting move as the cutter's body sweeps it. The planner asks it whether a way at depth lies
// over material already cut and how high a plunge must start.
#pragma once

#include <cstdint>
#include <vector>

#include "core/relief/tip_height.h"

namespace velkaro {

class RoughStock {
  public:
    /// Stock of the surface's size at `top` mm everywhere, to be cut by `cutter`.
    RoughStock(const ReliefSurface& surface, CutterForm cutter, double top);

    /// Lowers the stock under the straight move of the tip from a to b to the cutter's body, at
    /// or above the true lowest body height over every centre (a lower stock is never claimed).
    void cut(const TipPoint& a, const TipPoint& b);

    /// Lowers the stock under a flat cutter that went along table row `row` over `n` columns from
    /// `first`, its tip at `z[k]` over column first + k and straight between them: at every centre
    /// to the lowest of those heights at the columns within reach of it (a lower stock is never
    /// claimed).
    void cut_row(std::int32_t row, std::int32_t first, const double* z, std::size_t n);

    /// The highest stock at the centres within `reach` mm of (x, y); -infinity when none.
    double highest(double x, double y, double reach) const;

    /// True when, all along the tip's straight way from a to b, the stock within `reach` mm of the
    /// tip lies no more than `allowance` mm above the tip.
    bool way_is_cut(const TipPoint& a, const TipPoint& b, double reach, double allowance) const;

    /// Stock at column c, table row r.
    float at(std::int32_t c, std::int32_t r) const {
        return z_[static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) +
                  static_cast<std::size_t>(c)];
    }

  private:
    void cut_along_row(const TipPoint& a, const TipPoint& b);

    std::int32_t width_, height_;
    double coile_;
    CutterForm cutter_;
    std::vector<float> z_;
};

}  // namespace velkaro
