// The 3D window's range slider: position, selection, keys, the range text and playback steps,
// with every index the drawing and the writers use limited to points that exist.
#pragma once

#include <cstddef>
#include <string>

#include "core/model/toolpath.h"

namespace velkaro {

/// Moves the position, clamped into minimum..maximum.
void set_position(TrackbarState& t, int position);

/// Sets the maximum; one below the minimum is refused. The position is clamped afterwards.
void set_maximum(TrackbarState& t, int maximum);

/// "S<start>_E<end>", for example S120_E4711.
std::string range_text(const TrackbarState& t);

/// "s1": selection start := position.
void s1(TrackbarState& t);

/// "s2": selection end := position.
void s2(TrackbarState& t);

/// A character typed on the slider: "a" selects all, "z" / "x" set the start / end to the
/// position, space moves the selection around the position. True when the range text should
/// be shown ("z" and "x").
bool slider_key(TrackbarState& t, char key);

/// What the toolpath layer draws of a table of `n` points: the selection a..b and the position,
/// each limited to the last index. `any` is false for an empty table.
struct DrawRange {
    int a = 0;
    int b = -1;
    int position = 0;
    bool any = false;
};

/// The selection and position limited to a table of `n` points.
DrawRange draw_range(const TrackbarState& t, std::size_t n);

/// Playback: from the minimum to the maximum taken at the start, `step` points per frame, the
/// last frame always on the maximum.
class Playback {
  public:
    /// Starts playback of `t`: the selection start goes to the minimum.
    Playback(TrackbarState& t, int step);
    /// False once the last index was shown.
    bool done() const { return next_ > last_ || finished_; }
    /// Moves the selection end to the next index to show.
    void advance(TrackbarState& t);
    /// Ends playback early; the whole table is selected as after a full run.
    static void finish(TrackbarState& t);

  private:
    int next_;
    int last_;
    int step_;
    bool finished_ = false;
};

}  // namespace velkaro
