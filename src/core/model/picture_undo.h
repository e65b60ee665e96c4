// The steps a user can take back: the picture (or the rectangle a stroke touched) before an edit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/model/bitmap.h"

namespace velkaro {

/// At most kKrokiCofania steps, together at most kBudzetCofania pictures' worth of pixels; the
/// oldest step goes first.
inline constexpr std::size_t kKrokiCofania = 10;
inline constexpr std::size_t kBudzetCofania = 4;

class PictureUndo {
  public:
    /// Keeps the whole picture `obraz` and its loaded size before an edit; `refills_table` marks
    /// an edit that refilled the per-pixel table. An empty picture keeps nothing.
    void before_edit(const Bitmap& obraz, std::int32_t maxx, std::int32_t maxy, bool refills_table);
    /// Keeps the pixels of the rectangle (x0, y0) to (x1, y1), edges included and clipped to the
    /// picture, before a mouse stroke. A rectangle outside the picture keeps nothing.
    void before_stroke(const Bitmap& obraz, int x0, int y0, int x1, int y1);
    /// Forgets the newest step (the edit it was kept for was stopped and undid itself).
    void drop_last();
    /// Forgets every step (a new picture was loaded).
    void clear() { steps_.clear(); }
    bool empty() const { return steps_.empty(); }
    std::size_t size() const { return steps_.size(); }

    /// What undo restored.
    struct Restored {
        bool done = false;          ///< a step was taken back
        bool refill_table = false;  ///< the edit had refilled the per-pixel table: refill it
    };
    /// Puts the newest step back into `obraz` (and maxx, maxy for a whole-picture step) and
    /// forgets it. Nothing to undo: done is false and nothing changes.
    Restored undo(Bitmap& obraz, std::int32_t& maxx, std::int32_t& maxy);

  private:
    struct Step {
        bool whole = false;
        Bitmap pixels;  ///< the whole picture, or the rectangle's pixels
        int x = 0, y = 0;
        std::int32_t maxx = 0, maxy = 0;
        bool refills_table = false;
    };
    void push(Step step, std::size_t picture_pixels);
    std::deque<Step> steps_;
};

}  // namespace velkaro
