// Range slider rules of the 3D window.
#include "core/preview/slider.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

void set_position(TrackbarState& t, int position) {
    // The upper bound is never below min, so when max < min the position goes to min and
    // std::clamp keeps its precondition.
    t.position = std::clamp(position, t.min, std::max(t.min, t.max));
}

void set_maximum(TrackbarState& t, int maximum) {
    // A refused maximum changes nothing; an accepted one pulls the position back inside.
    if (maximum < t.min) return;
    t.max = maximum;
    set_position(t, t.position);
}

std::string range_text(const TrackbarState& t) {
    return "S" + std::to_string(t.sel_start) + "_E" + std::to_string(t.sel_end);
}

void s1(TrackbarState& t) {
    t.sel_start = t.position;
}

void s2(TrackbarState& t) {
    t.sel_end = t.position;
}

bool slider_key(TrackbarState& t, char key) {
    switch (key) {
        case 'a':
            // 'a' changes the selection but returns false, so no range text is shown.
            t.sel_start = t.min;
            t.sel_end = t.max;
            return false;
        case 'z':
            s1(t);
            return true;
        case 'x':
            s2(t);
            return true;
        case ' ': {
            const int w = t.sel_end > t.sel_start ? t.sel_end - t.sel_start : 1;
            // nearbyint under the default rounding takes halves to even, so w 5 gives h 2. For
            // example, with start 0, end 20 and position 5, h is 10: start stays and end becomes
            // 15.
            const int h = static_cast<int>(std::nearbyint(w / 2.0));
            if (t.position > h) t.sel_start = t.position - h;
            if (t.position < h) t.sel_end = t.position + h;
            return false;
        }
        default:
            return false;
    }
}

DrawRange draw_range(const TrackbarState& t, std::size_t n) {
    DrawRange r;
    if (n == 0) return r;
    // The cap keeps last within int for tables of more than 2^31 points.
    const int last = static_cast<int>(std::min<std::size_t>(n - 1, 0x7fffffff));
    r.any = true;
    r.a = std::clamp(t.sel_start, 0, last);
    r.b = std::min(t.sel_end, last);
    // b below a means an empty range; toolpath_strips returns no strips then.
    if (t.sel_start > last) r.b = r.a - 1;  // a start beyond the table selects nothing
    r.position = std::clamp(t.position, 0, last);
    return r;
}

// A step below 1 becomes 1, so each advance moves forward. min and max are fixed when playback
// starts.
Playback::Playback(TrackbarState& t, int step) : next_(t.min), last_(t.max), step_(std::max(step, 1)) {
    t.sel_start = t.min;
}

void Playback::advance(TrackbarState& t) {
    t.sel_end = next_;
    if (next_ == last_) {
        finished_ = true;
        return;
    }
    // The last step lands exactly on last_. With min 0, max 10 and step 4, the ends shown are 0,
    // 4, 8 and 10, after which finished_ is set.
    next_ = next_ + step_ > last_ ? last_ : next_ + step_;
}

void Playback::finish(TrackbarState& t) {
    t.sel_start = t.min;
    t.sel_end = t.max;
}

}  // namespace velkaro
