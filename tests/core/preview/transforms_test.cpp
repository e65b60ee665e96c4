// Toolpath transforms: shift, scale, mirrors and centring with their bounds and scale behaviour.
#include "core/preview/transforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/machine/machine_program.h"
#include "core/machine/time_model.h"
#include "core/model/toolpath_ops.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

// A path from (0, 0, -2) to (100, 50, 0) with its bounds computed.
Geometry path_0_100() {
    Geometry g;
    // The points carry kinds and third fields (5, 6, 7) so the tests can check that transforms
    // keep them; the bounds are (0, 0, -2) to (100, 50, 0).
    g.tabl_cnc = {{{0, 0, -2}, 1, 5}, {{100, 50, 0}, 2, 6}, {{10, 10, -1}, 0, 7}};
    kasuj_skale(g);
    minmax_tcnc(g);
    wylicz_skale(g);
    return g;
}

TEST(MoveCnc, DefaultTargetPutsMinimumOnOriginAndBoundsFollow) {
    Geometry g = path_0_100();
    test::FakeUi ui;
    // Moving pmin (0, 0, -2) to the origin adds 2 to every z. The gauge runs over the point
    // indices 0..2 and starts with an extra 0.
    move_cnc_to(g, 0, 0, 0, ui);
    EXPECT_EQ(g.tabl_cnc[0].p1, (blxyz{0, 0, 0}));
    EXPECT_EQ(g.tabl_cnc[1].p1, (blxyz{100, 50, 2}));
    EXPECT_EQ(g.pmin, (pktstl{0, 0, 0}));
    EXPECT_EQ(g.pmax, (pktstl{100, 50, 2}));
    EXPECT_EQ(g.tabl_cnc[1].typ, 2);
    EXPECT_EQ(g.tabl_cnc[2].f, 7);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(ui.gauge_maximum, 2);
    EXPECT_EQ(ui.gauge_positions, (std::vector<int>{0, 0, 1, 2}));
}

TEST(MoveCnc, OtherTargetsMoveTheMinimumOntoThem) {
    Geometry g = path_0_100();
    test::FakeUi ui;
    // The shift is the target minus pmin, here (-50, 5.5, 3), so (100, 50, 0) lands on (50, 55.5,
    // 3).
    move_cnc_to(g, -50, 5.5, 1, ui);
    EXPECT_EQ(g.tabl_cnc[0].p1, (blxyz{-50, 5.5f, 1}));
    EXPECT_EQ(g.tabl_cnc[1].p1, (blxyz{50, 55.5f, 3}));
}

TEST(ScaleCnc, ScalesAboutOriginAndBoundsAreTheNewOnes) {
    Geometry g = path_0_100();
    test::FakeUi ui;
    const double scale_before = g.skalag;
    // Scaling is about the origin: (100, 50, 0) × (0.5, 0.5, 1) = (50, 25, 0), and the view scale
    // is computed again.
    scale_cnc_to(g, 0.5, 0.5, 1, ui);
    EXPECT_EQ(g.tabl_cnc[1].p1, (blxyz{50, 25, 0}));
    EXPECT_EQ(g.pmax, (pktstl{50, 25, 0}));
    EXPECT_NE(g.skalag, scale_before);
    EXPECT_EQ(ui.beeps, 1);
    // A negative factor flips x: 50 × -2 = -100, and the point at 0 stays, so the new bounds are
    // -100..0.
    scale_cnc_to(g, -2, 1, 1, ui);
    EXPECT_EQ(g.tabl_cnc[1].p1.x, -100);
    EXPECT_EQ(g.pmin.x, -100);
    EXPECT_EQ(g.pmax.x, 0);
}

TEST(ScaleCnc, ScaleThenMoveLandsWhereAsked) {
    Geometry g = path_0_100();
    test::FakeUi ui;
    // After scaling pmin is still (0, 0, -2), so moving it to (10, 10, 0) adds (10, 10, 2) and
    // turns (50, 25, 0) into (60, 35, 2).
    scale_cnc_to(g, 0.5, 0.5, 1, ui);
    move_cnc_to(g, 10, 10, 0, ui);
    EXPECT_EQ(g.tabl_cnc[0].p1, (blxyz{10, 10, 0}));
    EXPECT_EQ(g.tabl_cnc[1].p1, (blxyz{60, 35, 2}));
    EXPECT_EQ(g.pmin, (pktstl{10, 10, 0}));
    EXPECT_EQ(g.pmax, (pktstl{60, 35, 2}));

    Geometry h = path_0_100();
    scale_cnc_to(h, 0.5, 0.5, 1, ui);
    // The scaled extent is 50 by 25, so the shift is half of each; z is left alone.
    const CentreFields fields = wysrodkuj(h, '.');  // by the new half-size
    EXPECT_EQ(fields.x, "-25");
    EXPECT_EQ(fields.y, "-12.5");
    EXPECT_EQ(h.pmin, (pktstl{-25, -12.5f, -2}));
    EXPECT_EQ(h.pmax, (pktstl{25, 12.5f, 0}));
}

TEST(Invert, MirrorsOntoZeroToExtent) {
    Geometry g;
    // In these numbers each y becomes max − y: 50 − 10 = 40. A second mirror gives 10 back because
    // the minimum is 0.
    g.tabl_cnc = {{{0, 10, 0}, 0, 0}, {{0, 0, 0}, 0, 0}, {{0, 50, 0}, 0, 0}};
    kasuj_skale(g);
    minmax_tcnc(g);
    test::FakeUi ui;
    odwr_pion(g, ui);
    EXPECT_EQ(g.tabl_cnc[0].p1.y, 40);
    odwr_pion(g, ui);
    EXPECT_EQ(g.tabl_cnc[0].p1.y, 10);  // twice restores a path whose minimum is 0

    Geometry h;
    h.tabl_cnc = {{{-10, 0, 0}, 0, 0}, {{10, 0, 0}, 0, 0}};
    kasuj_skale(h);
    minmax_tcnc(h);
    // Here max − x sends -10 to 20 and 10 to 0, so the path moves onto 0..20; a second mirror
    // leaves it there.
    odwr_poziom(h, ui);
    EXPECT_EQ(h.tabl_cnc[0].p1.x, 20);
    EXPECT_EQ(h.pmin.x, 0);
    EXPECT_EQ(h.pmax.x, 20);
    odwr_poziom(h, ui);
    EXPECT_EQ(h.tabl_cnc[0].p1.x, 0);  // not restored: the mirror lands on 0..extent
    // Each of the four mirrors beeps once.
    EXPECT_EQ(ui.beeps, 4);
}

TEST(Centre, ShiftsByHalfTheExtentAndFillsTheFields) {
    Geometry g = path_0_100();
    test::FakeUi ui;
    const CentreFields fields = wysrodkuj(g, ',');
    EXPECT_EQ(fields.x, "-50");
    EXPECT_EQ(fields.y, "-25");
    EXPECT_EQ(g.tabl_cnc[0].p1, (blxyz{-50, -25, -2}));
    EXPECT_EQ(g.tabl_cnc[1].p1, (blxyz{50, 25, 0}));
    EXPECT_EQ(g.pmin, (pktstl{-50, -25, -2}));
    EXPECT_EQ(g.pmax, (pktstl{50, 25, 0}));
    Geometry h;
    h.tabl_cnc = {{{0, 0, 0}, 0, 0}, {{3, 1, 0}, 0, 0}};
    kasuj_skale(h);
    minmax_tcnc(h);
    // An extent of 3 gives -1.5, written with the separator passed in.
    EXPECT_EQ(wysrodkuj(h, ',').x, "-1,5");
    // Float bounds show no double noise: 119.8f / 2 is not -59.9000015258789.
    h.tabl_cnc = {{{0, 0, 0}, 0, 0}, {{119.8f, 0.3f, 0}, 0, 0}};
    kasuj_skale(h);
    minmax_tcnc(h);
    const CentreFields noise = wysrodkuj(h, '.');
    EXPECT_EQ(noise.x, "-59.9");
    EXPECT_EQ(noise.y, "-0.15");
}

// After any sequence of transforms the bounds are the toolpath's own extremes (found here by a
// plain scan), and a move puts the minimum corner on its target.
TEST(Transforms, BoundsAreTheTrueExtremesAfterEverySequence) {
    std::mt19937 rng(19);
    std::uniform_real_distribution<float> coord(-200, 200);
    std::uniform_real_distribution<double> factor(-3, 3);
    const auto scan = [](const Ttabl_cnc& t, pktstl& lo, pktstl& hi) {
        lo = hi = {t[0].p1.x, t[0].p1.y, t[0].p1.z};
        for (const pkt_cnc& p : t) {
            lo = {std::min(lo.x, p.p1.x), std::min(lo.y, p.p1.y), std::min(lo.z, p.p1.z)};
            hi = {std::max(hi.x, p.p1.x), std::max(hi.y, p.p1.y), std::max(hi.z, p.p1.z)};
        }
    };
    for (int run = 0; run < 200; ++run) {
        Geometry g;
        // There is at least one point, since scan reads t[0] before looping.
        g.tabl_cnc.resize(1 + rng() % 20);
        for (pkt_cnc& p : g.tabl_cnc) p.p1 = {coord(rng), coord(rng), coord(rng)};
        kasuj_skale(g);
        g.pmin = {-1000, -1000, -1000};  // stale bounds, as after an import of a larger mesh
        test::FakeUi ui;
        for (int step = 0; step < 6; ++step) {
            const double x = factor(rng) * 50, y = factor(rng) * 50, z = factor(rng) * 5;
            // Picks one of the five transforms at random; factors may be negative or near zero.
            switch (rng() % 5) {
                case 0:
                    move_cnc_to(g, x, y, z, ui);
                    // A move puts pmin on its target, within 1e-3 of float rounding.
                    EXPECT_NEAR(g.pmin.x, x, 1e-3);
                    EXPECT_NEAR(g.pmin.y, y, 1e-3);
                    EXPECT_NEAR(g.pmin.z, z, 1e-3);
                    break;
                case 1:
                    scale_cnc_to(g, factor(rng), factor(rng), factor(rng), ui);
                    break;
                case 2:
                    odwr_pion(g, ui);
                    break;
                case 3:
                    odwr_poziom(g, ui);
                    break;
                default:
                    wysrodkuj(g, '.');
            }
            pktstl lo, hi;
            scan(g.tabl_cnc, lo, hi);
            // The stored bounds must equal the scan exactly, so each transform computes them again
            // from the points.
            ASSERT_EQ(g.pmin, lo) << "run " << run << " step " << step;
            ASSERT_EQ(g.pmax, hi) << "run " << run << " step " << step;
        }
    }
}

// The program behind the table follows every transform and is timed again with the machine it
// was timed with: the total equals the estimate of the program moved by hand.
TEST(Transforms, TheProgramFollowsAndIsTimedAgain) {
    // A machine with a rate of 600 on every axis, kept so the test can check that the program
    // keeps its machine.
    MachineProfile slow;
    slow.rate_x = slow.rate_y = slow.rate_z = 600;
    const auto timed = [&](const Geometry& g) {
        // Builds a fresh stream from the transformed table with the same 300 that built the
        // original program.
        const MoveStream moved = moves_of_table(g.tabl_cnc, 300);
        return estimate_time(moved, slow, nullptr).total_s;
    };
    const struct {
        const char* name;
        void (*transform)(Geometry&, UiPort&);
    } cases[] = {
        {"move", [](Geometry& g, UiPort& ui) { move_cnc_to(g, 5, 7, 1, ui); }},
        {"scale", [](Geometry& g, UiPort& ui) { scale_cnc_to(g, 2, 0.5, 3, ui); }},
        {"invert Y", [](Geometry& g, UiPort& ui) { odwr_pion(g, ui); }},
        {"invert X", [](Geometry& g, UiPort& ui) { odwr_poziom(g, ui); }},
        {"centre", [](Geometry& g, UiPort&) { (void)wysrodkuj(g, '.'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry g = path_0_100();
        g.program.stream = moves_of_table(g.tabl_cnc, 300);
        g.program.known = true;
        // Times the program with the slow machine before the transform, which records that machine
        // for later.
        estimate_machine_program(g, slow);
        test::FakeUi ui;
        c.transform(g, ui);
        ASSERT_TRUE(g.program.known);
        EXPECT_EQ(g.program.machine, slow);
        EXPECT_EQ(g.program.stream.moves.size(), g.tabl_cnc.size());
        // After the transform the stored total equals a fresh estimate of the moved table.
        EXPECT_DOUBLE_EQ(*machining_total(g), timed(g));
        // There is one end time for each table point.
        EXPECT_EQ(g.program.move_end_s.size(), g.tabl_cnc.size());
    }
    // Twice the size takes longer.
    Geometry g = path_0_100();
    g.program.stream = moves_of_table(g.tabl_cnc, 300);
    g.program.known = true;
    estimate_machine_program(g, slow);
    const double before = *machining_total(g);
    test::FakeUi ui;
    // Doubling every axis makes every move longer, so the total has to grow.
    scale_cnc_to(g, 2, 2, 2, ui);
    EXPECT_GT(*machining_total(g), before);
}

TEST(TransformFields, BadFieldChangesNoPoint) {
    Geometry g = path_0_100();
    const Ttabl_cnc before = g.tabl_cnc;
    test::FakeUi ui;
    // One bad field stops the whole call: no point moves, a message names the bad text, and no
    // beep sounds.
    EXPECT_FALSE(move_cnc_fields(g, ui, "1", "2", "abc"));
    EXPECT_FALSE(scale_cnc_fields(g, ui, "x", "1", "1"));
    EXPECT_EQ(g.tabl_cnc, before);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"'abc' is not a valid floating point value",
                                                     "'x' is not a valid floating point value"}));
    EXPECT_EQ(ui.beeps, 0);
    // Both ',' and '.' are read as decimal points; (100, 50, 0) × 1.5 = (150, 75, 0).
    EXPECT_TRUE(scale_cnc_fields(g, ui, "1,5", "1.5", "1"));
    EXPECT_EQ(g.tabl_cnc[1].p1, (blxyz{150, 75, 0}));
}

TEST(TransformFields, EmptyPathStillRescalesAndBeeps) {
    // With no points, scale, mirror and move still each beep once, and the scale is worked out
    // from the bounds set here.
    Geometry g;
    g.pmin = {0, 0, 0};
    g.pmax = {3, 1, 0};
    test::FakeUi ui;
    scale_cnc_to(g, 2, 2, 2, ui);
    EXPECT_DOUBLE_EQ(g.skalag, 0.2667);
    odwr_pion(g, ui);
    move_cnc_to(g, 0, 0, 0, ui);
    EXPECT_EQ(ui.beeps, 3);
}

}  // namespace
}  // namespace velkaro
