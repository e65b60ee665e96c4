// The per-pixel table: colour, brightness and depth of every pixel, one flat allocation.
#pragma once

#include <algorithm>
#include <cstring>

#include "core/io/big_memory.h"
#include "core/model/records.h"

namespace velkaro {

/// Cells indexed (x, y) with x the column and y the row; stored row by row, the order the
/// generators walk, in memory that costs nothing until a cell is written.
class PixelTable {
  public:
    int width() const { return width_; }
    int height() const { return height_; }

    pktobr& at(int x, int y) { return cells_[static_cast<std::size_t>(y) * width_ + x]; }
    const pktobr& at(int x, int y) const { return cells_[static_cast<std::size_t>(y) * width_ + x]; }

    /// Gives the table a new size; cells inside both sizes keep their contents, new cells are zero.
    /// The new cells are `fresh` when it holds exactly width x height zero cells (memory made
    /// ready beforehand); otherwise they are allocated here, which may throw std::bad_alloc and
    /// then leaves the table as it was.
    void resize(int width, int height, ZeroedArray<pktobr> fresh = {}) {
        width = std::max(width, 0);
        height = std::max(height, 0);
        if (width == width_ && height == height_) return;
        const std::size_t count = static_cast<std::size_t>(width) * height;
        ZeroedArray<pktobr> cells = fresh.size() == count ? std::move(fresh) : ZeroedArray<pktobr>(count);
        const int w = std::min(width, width_), h = std::min(height, height_);
        for (int y = 0; y < h; ++y)
            std::memcpy(&cells[static_cast<std::size_t>(y) * width],
                        &cells_[static_cast<std::size_t>(y) * width_],
                        static_cast<std::size_t>(w) * sizeof(pktobr));
        cells_ = std::move(cells);
        width_ = width;
        height_ = height;
    }

  private:
    int width_ = 0;
    int height_ = 0;
    ZeroedArray<pktobr> cells_;
};

}  // namespace velkaro
