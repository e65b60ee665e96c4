// Grid placement and the one allocation of the height field.
#include "core/sim/height_field.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

HeightField::HeightField(double cell, std::int64_t first_i, std::int64_t first_j, int width, int height,
                         float top)
    : cell_(cell), first_i_(first_i), first_j_(first_j), width_(width), height_(height), top_(top) {
    // Zero bytes are a top of 0 mm: then the cells are left to be touched first by their work.
    z_ = ZeroedArray<float>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (std::bit_cast<std::uint32_t>(top) != 0) std::fill(z_.data(), z_.data() + z_.size(), top);
}

std::int64_t HeightField::column_near(double x_mm) const {
    return static_cast<std::int64_t>(std::llround(x_mm / cell_)) - first_i_;
}

std::int64_t HeightField::row_near(double y_mm) const {
    return static_cast<std::int64_t>(std::llround(y_mm / cell_)) - first_j_;
}

HeightField field_over(double x0, double y0, double x1, double y1, double margin, double cell, float top,
                       std::uint64_t max_cells) {
    if (!(cell > 0) || !std::isfinite(cell))
        throw Error("The simulation cell " + format_general(cell, '.') + " mm is not above 0");
    const long double limit = 1e15L;  // keeps the cell indices exact in 64-bit integers
    long double lo_i = std::floor((x0 - margin) / static_cast<long double>(cell));
    long double hi_i = std::ceil((x1 + margin) / static_cast<long double>(cell));
    long double lo_j = std::floor((y0 - margin) / static_cast<long double>(cell));
    long double hi_j = std::ceil((y1 + margin) / static_cast<long double>(cell));
    // At least three cells each way, so that the surface has a border and an inside.
    if (hi_i - lo_i < 2) --lo_i, ++hi_i;
    if (hi_j - lo_j < 2) --lo_j, ++hi_j;
    const long double w = hi_i - lo_i + 1, h = hi_j - lo_j + 1;
    if (!(std::fabs(lo_i) < limit && std::fabs(hi_i) < limit && std::fabs(lo_j) < limit &&
          std::fabs(hi_j) < limit) ||
        !(w * h <= static_cast<long double>(max_cells)) || w > std::numeric_limits<int>::max() ||
        h > std::numeric_limits<int>::max())
        throw Error("The simulation grid of " + format_general(static_cast<double>(w), '.') + " x " +
                    format_general(static_cast<double>(h), '.') + " cells at " + format_general(cell, '.') +
                    " mm is too large");
    return HeightField(cell, static_cast<std::int64_t>(lo_i), static_cast<std::int64_t>(lo_j),
                       static_cast<int>(w), static_cast<int>(h), top);
}

}  // namespace velkaro
