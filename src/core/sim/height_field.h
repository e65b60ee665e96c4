// The carved surface as a height field: one Z per cell of a square grid whose cell centres lie
// at whole multiples of the cell size.
#pragma once

#include <cstdint>

#include "core/io/big_memory.h"

namespace velkaro {

/// Heights in mm, 4 bytes a cell, row 0 at the lowest Y. Cell (i, j) has its centre at
/// ((first_i + i) x cell, (first_j + j) x cell).
class HeightField {
  public:
    HeightField() = default;
    /// A field of `width` x `height` cells at `top`, the first cell's centre at
    /// (first_i x cell, first_j x cell). Throws Error when the grid is too large to hold.
    HeightField(double cell, std::int64_t first_i, std::int64_t first_j, int width, int height, float top);

    double cell() const { return cell_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::int64_t first_i() const { return first_i_; }
    std::int64_t first_j() const { return first_j_; }
    float stock_top() const { return top_; }
    bool empty() const { return z_.size() == 0; }

    /// Centre of column `i` and row `j`, mm.
    double x(std::int64_t i) const { return static_cast<double>(first_i_ + i) * cell_; }
    double y(std::int64_t j) const { return static_cast<double>(first_j_ + j) * cell_; }

    float at(int i, int j) const { return z_[index(i, j)]; }
    float* row(int j) { return &z_[index(0, j)]; }
    const float* row(int j) const { return &z_[index(0, j)]; }
    /// Lowers cell (i, j) to `z` when that is lower; returns by how much it was lowered.
    float lower(int i, int j, float z) {
        float& cell = z_[index(i, j)];
        const float removed = cell - z;
        if (removed > 0) cell = z;
        return removed > 0 ? removed : 0;
    }

    /// The column whose centre lies nearest `x_mm`, which may lie outside the field.
    std::int64_t column_near(double x_mm) const;
    std::int64_t row_near(double y_mm) const;

  private:
    std::size_t index(int i, int j) const { return static_cast<std::size_t>(j) * width_ + i; }

    double cell_ = 0.1;
    std::int64_t first_i_ = 0;
    std::int64_t first_j_ = 0;
    int width_ = 0;
    int height_ = 0;
    float top_ = 0;
    ZeroedArray<float> z_;  // untouched until used when the top is 0: each thread faults in its own rows
};

/// The field that covers the XY rectangle [x0, x1] x [y0, y1] widened by `margin` on every side,
/// with cells of `cell` mm at `top`. Throws Error when the cell is not above 0 or the grid would
/// exceed `max_cells`.
HeightField field_over(double x0, double y0, double x1, double y1, double margin, double cell, float top,
                       std::uint64_t max_cells);

}  // namespace velkaro
