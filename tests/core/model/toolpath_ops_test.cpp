// Toolpath table: appends, bounds, view scale and the range slider.
#include "core/model/toolpath_ops.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"

namespace velkaro {
namespace {

// A geometry with only its bounds set, for the tests that read pmin and pmax alone.
Geometry with_bounds(pktstl lo, pktstl hi) {
    Geometry g;
    g.pmin = lo;
    g.pmax = hi;
    return g;
}

TEST(Toolpath, AppendKeepsFieldsNotChanged) {
    Geometry g;
    g.pcg.typ = 1;
    g.pcg.f = 300;
    // The table gets a copy of pcg as it is at the call, so changing p1 afterwards leaves typ and
    // f from before in the second entry.
    dodaj_do_tabl_cnc(g, g.pcg);
    g.pcg.p1 = {1, 2, 3};
    dodaj_do_tabl_cnc(g, g.pcg);
    ASSERT_EQ(g.tabl_cnc.size(), 2u);
    EXPECT_EQ(g.tabl_cnc[1], (pkt_cnc{{1, 2, 3}, 1, 300}));
}

TEST(Toolpath, MinmaxOnlyWidens) {
    Geometry g;
    // Resets the bounds, after which pmin is 100000 on every axis, ready to be narrowed by the
    // first points.
    kasuj_skale(g);
    minmax_tcnc(g);  // empty table changes nothing
    EXPECT_EQ(g.pmin, (pktstl{100000, 100000, 100000}));
    g.tabl_cnc = {{{0, 0, -2}, 0, 0}, {{10, 5, 0}, 0, 0}};
    minmax_tcnc(g);
    // A smaller path measured after a larger one leaves the bounds as they were: only points
    // outside them move pmin or pmax.
    g.tabl_cnc = {{{0, 0, -1}, 0, 0}, {{5, 2.5, 0}, 0, 0}};  // a path scaled by 0.5
    minmax_tcnc(g);
    EXPECT_EQ(g.pmin, (pktstl{0, 0, -2}));
    EXPECT_EQ(g.pmax, (pktstl{10, 5, 0}));
}

TEST(Toolpath, StatusTextUnrounded) {
    Geometry g = with_bounds({0, 0, 0}, {25.5f, 12.75f, 2});
    test::FakeUi ui;
    // The status text prints the numbers with up to 15 significant digits and no rounding, so the
    // float 25.4 shows as 25,3999996185303, here with a comma as the separator.
    spr_minmax_tcnc(g, '.', ui);
    EXPECT_EQ(ui.last_kom(), "Min X0 Y0 Z0 Max X25.5 Y12.75 Z2 Size X25.5 Y12.75 Z2");
    g.pmax.x = 25.4f;
    EXPECT_EQ(spr_minmax_text(g, ','),
              "Min X0 Y0 Z0 Max X25,3999996185303 Y12,75 Z2 Size X25,3999996185303 Y12,75 Z2");
}

TEST(Toolpath, BoundsButtonAfterReset) {
    Geometry g;
    // On a default geometry the button text shows the reset bounds and sizes of -200000. Unlike
    // the status text, it prints the float 25.4 as 25.4.
    EXPECT_EQ(bounds_button_text(g, '.'),
              "Min X100000 Y100000 Z100000 Max X-100000 Y-100000 Z-100000 Size X-200000 Y-200000 Z-200000");
    g = with_bounds({0, 0, 0}, {25.4f, 0, 0});
    EXPECT_EQ(bounds_button_text(g, '.'), "Min X0 Y0 Z0 Max X25.4 Y0 Z0 Size X25.4 Y0 Z0");
}

TEST(Toolpath, ViewScaleTable) {
    struct Case {
        pktstl lo, hi;
        double scale;
    };
    // All eight cases fit 0.8 divided by the largest extent and rounded to four decimals: 100
    // gives 0.008, 3 gives 0.2667, 7 gives 0.1143. An extent of 0, reset bounds, and 14546 (0.8 /
    // 14546 rounds to 0) give 0.002, while 14545 still gives 0.0001.
    const Case cases[] = {
        {{100000, 100000, 100000}, {-100000, -100000, -100000}, 0.002},
        {{1, 1, 1}, {1, 1, 1}, 0.002},
        {{0, 0, -2}, {100, 50, 0}, 0.008},
        {{0, 0, 0}, {3, 1, 0}, 0.2667},
        {{0, 0, 0}, {7, 0, 0}, 0.1143},
        {{0, 0, 0}, {14545, 0, 0}, 0.0001},
        {{0, 0, 0}, {14546, 0, 0}, 0.002},
        {{0, 0, 0}, {10, 10, 0}, 0.08},
    };
    for (const auto& c : cases) {
        Geometry g = with_bounds(c.lo, c.hi);
        wylicz_skale(g);
        EXPECT_EQ(g.skalag, c.scale) << c.hi.x;
    }
}

TEST(Toolpath, ViewFieldsCutToSixCharacters) {
    Geometry g;
    wylicz_skale(g);
    // Each number is cut to six characters: -100000 shows as -10000, 0.1 as 0.1000 and -12.3456 as
    // -12.34.
    EXPECT_EQ(scale_bounds_text(g, '.'), "Min.X100000 Y100000 Z100000 Max.X-10000 Y-10000 Z-10000");
    g.przesun = {0.1f, -12.3456f, 0};
    wylicz_skale(g);
    EXPECT_EQ(scale_offset_text(g, '.'), "Odsuń.X0.1000 Y-12.34 Z0");
}

TEST(Toolpath, Trackbar) {
    Geometry g;
    g.trackbar.max = 7;
    // With an empty table the maximum stays at 7, the position goes to 0 and the toolpath layer is
    // off.
    ustaw_trackbar3d(g);  // empty: keeps its maximum, layer off
    EXPECT_EQ(g.trackbar.max, 7);
    EXPECT_EQ(g.trackbar.position, 0);
    EXPECT_FALSE(g.trackbar.cnc_layer);
    g.tabl_cnc.resize(1);
    ustaw_trackbar3d(g);
    EXPECT_EQ(g.trackbar.max, 0);
    EXPECT_EQ(g.trackbar.sel_end, 0);
    EXPECT_TRUE(g.trackbar.cnc_layer);
    // With five points the maximum is size − 1 = 4, the position sits at the end, and the
    // selection covers the whole table.
    g.tabl_cnc.resize(5);
    ustaw_trackbar3d(g);
    EXPECT_EQ(g.trackbar.max, 4);
    EXPECT_EQ(g.trackbar.position, 4);
    EXPECT_EQ(g.trackbar.sel_start, 0);
    EXPECT_EQ(g.trackbar.sel_end, 4);
}

}  // namespace
}  // namespace velkaro
