// Range slider keys, buttons, limits and playback steps.
#include "core/preview/slider.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// Sets the four fields directly, with no clamping, so the cases can begin out of range.
TrackbarState slider(int max, int position, int start, int end) {
    TrackbarState t;
    t.max = max;
    t.position = position;
    t.sel_start = start;
    t.sel_end = end;
    return t;
}

TEST(Slider, StartsWithMaximumZero) {
    EXPECT_EQ(TrackbarState{}.max, 0);
}

TEST(Slider, Keys) {
    struct Case {
        TrackbarState before;
        char key;
        int start, end;
        bool shows_range;
    };
    // 'a' selects 0..max; 'z' takes the position as start and 'x' as end, and only these two
    // return true; ' ' centres on the position, so at position 10 with h 2 the start becomes 8;
    // uppercase 'A' changes nothing.
    const Case cases[] = {
        {slider(9, 4, 5, 5), 'a', 0, 9, false},
        {slider(9, 3, 0, 9), 'z', 3, 9, true},
        {slider(9, 7, 3, 9), 'x', 3, 7, true},
        // space: w 4, h 2 around positions 5 and 1
        {slider(9, 5, 3, 7), ' ', 3, 7, false},
        {slider(9, 1, 3, 7), ' ', 3, 3, false},
        {slider(9, 2, 3, 7), ' ', 3, 7, false},  // position equals h
        // empty or inverted selection: w 1, h 0 (halves to even)
        {slider(9, 6, 5, 5), ' ', 6, 5, false},
        {slider(9, 6, 8, 2), ' ', 6, 2, false},
        // w 3 gives h 2, w 5 gives h 2
        {slider(20, 10, 0, 3), ' ', 8, 3, false},
        {slider(20, 10, 0, 5), ' ', 8, 5, false},
        {slider(9, 4, 1, 2), 'A', 1, 2, false},
    };
    for (const Case& k : cases) {
        TrackbarState t = k.before;
        // The return value says whether the range text should show.
        EXPECT_EQ(slider_key(t, k.key), k.shows_range) << k.key;
        EXPECT_EQ(t.sel_start, k.start) << k.key << " at " << k.before.position;
        EXPECT_EQ(t.sel_end, k.end) << k.key << " at " << k.before.position;
    }
}

TEST(Slider, RangeTextAfterS1AndS2) {
    TrackbarState t = slider(9, 3, 0, 9);
    // s1 stores position 3 as the start; after moving to 7, s2 stores the end, which gives
    // "S3_E7".
    s1(t);
    set_position(t, 7);
    s2(t);
    EXPECT_EQ(range_text(t), "S3_E7");
}

TEST(Slider, PositionAndMaximumLimits) {
    TrackbarState t = slider(10, 4, 0, 10);
    set_maximum(t, -1);  // refused
    EXPECT_EQ(t.max, 10);
    // A maximum below the position pulls the position down to it.
    set_maximum(t, 2);
    EXPECT_EQ(t.position, 2);
    // Positions are clamped to 0..max: 99 stays at 2 and -5 becomes 0.
    set_position(t, 99);
    EXPECT_EQ(t.position, 2);
    set_position(t, -5);
    EXPECT_EQ(t.position, 0);
}

TEST(Slider, DrawRangeReadsOnlyPointsThatExist) {
    struct Case {
        TrackbarState t;
        std::size_t n;
        DrawRange want;
    };
    // The selection is cut to the n points that exist: end 40 becomes 4, and the position follows.
    // A start of 20 becomes 4 with end 3, so a > b draws nothing. An empty table gives any false
    // and b -1.
    const Case cases[] = {
        {slider(40, 30, 1, 40), 5, {1, 4, 4, true}},
        {slider(40, 3, 2, 3), 5, {2, 3, 3, true}},
        {slider(40, 30, 20, 40), 5, {4, 3, 4, true}},  // start beyond the table: nothing
        {slider(9, 3, 0, 9), 0, {0, -1, 0, false}},
    };
    for (const Case& k : cases) {
        const DrawRange r = draw_range(k.t, k.n);
        EXPECT_EQ(r.any, k.want.any);
        EXPECT_EQ(r.a, k.want.a);
        EXPECT_EQ(r.b, k.want.b);
        EXPECT_EQ(r.position, k.want.position);
    }
}

TEST(Slider, PlaybackStepsEndOnTheMaximumAndSelectAll) {
    struct Case {
        int max, step;
        std::vector<int> ends;
    };
    const Case cases[] = {
        {0, 1, {0}},
        {9, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {9, 4, {0, 4, 8, 9}},
        {9, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& k : cases) {
        // The starting selection 3..3 shows that building the Playback resets the start to 0.
        TrackbarState t = slider(k.max, 0, 3, 3);
        // Each advance moves the end by step and never past max, so step 4 ends at 8 and then 9;
        // step 0 moves by 1.
        Playback play(t, k.step);
        EXPECT_EQ(t.sel_start, 0);
        std::vector<int> ends;
        while (!play.done()) {
            play.advance(t);
            ends.push_back(t.sel_end);
        }
        EXPECT_EQ(ends, k.ends);
        // finish selects the whole range 0..max.
        Playback::finish(t);
        EXPECT_EQ(t.sel_start, 0);
        EXPECT_EQ(t.sel_end, k.max);
    }
}

}  // namespace
}  // namespace velkaro
