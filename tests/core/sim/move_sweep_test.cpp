// The exact sweep of single moves: grooves worked by hand per cutter shape, and random moves
// against a brute-force minimum over densely sampled tip positions.
#include "core/sim/move_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/sim/sim_reference.h"

namespace velkaro {
namespace {

using test::cutter;
using test::reference_cut;

// A straight groove along X at depth -1 from X 0 to X 10, Y 0: across it, at X 5, the floor
// follows the cutter's profile; beyond the radius the stock stays.
TEST(MoveSweep, GrooveAcrossFollowsTheCutterProfile) {
    struct Case {
        const char* name;
        SimCutter c;
        double y;
        double expected;  // height at (5, y); NAN: untouched
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"flat centre", cutter(ToolShape::flat, 6), 0, -1},
        {"flat inside the rim", cutter(ToolShape::flat, 6), 2.9, -1},
        {"flat on the rim", cutter(ToolShape::flat, 6), 3, -1},
        {"flat beyond", cutter(ToolShape::flat, 6), 3.1, nan},
        {"ball centre", cutter(ToolShape::ball, 6), 0, -1},
        // 3 - sqrt(9 - 1.8^2) = 3 - 2.4 = 0.6 above the tip
        {"ball at 1.8", cutter(ToolShape::ball, 6), 1.8, -0.4},
        {"ball on the rim", cutter(ToolShape::ball, 6), -3, 2},
        {"ball beyond", cutter(ToolShape::ball, 6), 3.01, nan},
        // 90 degrees: the cone rises 1 mm per mm
        {"V 90 at 0.5", cutter(ToolShape::v, 6, 90), 0.5, -0.5},
        // 60 degrees: 1 / tan(30) = sqrt(3) per mm
        {"V 60 at 0.5", cutter(ToolShape::v, 6, 60), -0.5, -1 + 0.5 * std::sqrt(3.0)},
    };
    for (const Case& k : cases) {
        double z = 0;
        const bool cut = cut_at(k.c, {0, 0, -1}, {10, 0, -1}, 5, k.y, z);
        if (std::isnan(k.expected)) {
            EXPECT_FALSE(cut) << k.name;
        } else {
            ASSERT_TRUE(cut) << k.name;
            EXPECT_NEAR(z, k.expected, 1e-12) << k.name;
        }
    }
}

// Moves whose lowest point is worked by hand.
TEST(MoveSweep, RampPlungeAndEndsByHand) {
    struct Case {
        const char* name;
        SimCutter c;
        PathPoint3 a, b;
        double cx, cy, expected;
    };
    const double s = std::sqrt(2.0);
    const Case cases[] = {
        // Ramp from Z 0 to Z -2 over 4 mm: the flat cutter at X 1 reaches back to X 0 and
        // ahead to X 2, where the ramp is lowest within reach: -1.
        {"flat ramp", cutter(ToolShape::flat, 2), {0, 0, 0}, {4, 0, -2}, 1, 0, -1},
        // A ball on a 45 degree ramp touches a cell on the line where its surface slopes 45
        // degrees: sqrt(2)/2 R ahead, at R - R cos 45 above the tip: z = -(1 + s/2) + 1 - s/2.
        {"ball ramp", cutter(ToolShape::ball, 2), {0, 0, 0}, {4, 0, -4}, 1, 0, -s},
        // V 90 on a ramp as steep as its cone: any point ahead is as deep; at the rim (1 mm
        // ahead), z(2) + 1 = -1.
        {"V ramp as steep as the cone", cutter(ToolShape::v, 2, 90), {0, 0, 0}, {4, 0, -4}, 1, 0, -1},
        // Plunge at (0, 0) from 5 to -3: its lowest point, then the profile.
        {"ball plunge", cutter(ToolShape::ball, 4), {0, 0, 5}, {0, 0, -3}, 0, 1.2, -3 + 2 - 1.6},
        {"flat plunge", cutter(ToolShape::flat, 4), {0, 0, 5}, {0, 0, -3}, 1.9, 0, -3},
        // Beyond the move's end the start or end disc cuts.
        {"ball past the end", cutter(ToolShape::ball, 2), {0, 0, -1}, {3, 0, 0}, -0.6, 0, -1 + 1 - 0.8},
    };
    for (const Case& k : cases) {
        double z = 0;
        ASSERT_TRUE(cut_at(k.c, k.a, k.b, k.cx, k.cy, z)) << k.name;
        EXPECT_NEAR(z, k.expected, 1e-12) << k.name;
        EXPECT_NEAR(z, reference_cut(k.c, k.a, k.b, k.cx, k.cy), 1e-6) << k.name;
    }
}

// Random moves in every direction with every shape: the exact cut at every cell equals the
// lowest of densely sampled tip positions.
TEST(MoveSweep, RandomMovesMatchDenseSampling) {
    std::mt19937 random(2207);
    std::uniform_real_distribution<double> coord(-1.5, 1.5), depth(-2, 0.5), unit(0, 1);
    const ToolShape shapes[] = {ToolShape::flat, ToolShape::ball, ToolShape::v};
    int compared = 0;
    for (int round = 0; round < 9; ++round) {
        SimCutter c = cutter(shapes[round % 3], 0.6 + 1.6 * unit(random), 20 + 150 * unit(random));
        PathPoint3 a{coord(random), coord(random), depth(random)},
            b{coord(random), coord(random), depth(random)};
        if (round == 4) b = {a.x, a.y + 1e-12, b.z};  // nearly a plunge
        if (round == 5) b = {b.x, a.y, b.z};          // along X
        HeightField f = field_over(-1.5, -1.5, 1.5, 1.5, c.radius, 0.1, 1, 1'000'000);
        sweep_move(f, c, a, b, 0, f.height());
        for (int j = 0; j < f.height(); ++j)
            for (int i = 0; i < f.width(); ++i) {
                const double ref = std::min(1.0, reference_cut(c, a, b, f.x(i), f.y(j)));
                ASSERT_NEAR(f.at(i, j), ref, 0.001)
                    << "round " << round << " cell " << f.x(i) << ", " << f.y(j);
                compared += ref < 1;
            }
    }
    EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace velkaro
