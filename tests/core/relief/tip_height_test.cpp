// Gouge-free tip heights anywhere and straight moves between them, against a dense sampling of
// every move and a brute-force search over the pixel centres, and against the relief's per-pixel
// compensation.
#include "core/relief/tip_height.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "core/relief/brightness.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

ReliefSurface random_surface(std::mt19937& rng, int w, int h, double coile, bool walls) {
    ReliefSurface s;
    s.width = w;
    s.height = h;
    s.coile = coile;
    std::uniform_real_distribution<float> depth(-3.0f, 0.0f);
    std::bernoulli_distribution white(0.5);
    for (int i = 0; i < w * h; ++i) s.z.push_back(walls ? (white(rng) ? 0.0f : -2.0f) : depth(rng));
    return s;
}

// The rule's shortfall of a tip at (x, y, z), brute force over every centre.
double dip_at(const ReliefSurface& s, const CutterForm& c, double offset, double x, double y, double z) {
    double worst = -std::numeric_limits<double>::infinity();
    const int cells = static_cast<int>(c.radius / s.coile) + 2;
    const int cx = static_cast<int>(std::lround(x / s.coile)),
              cy = static_cast<int>(std::lround(y / s.coile));
    for (int r = std::max(0, cy - cells); r < std::min(s.height, cy + cells + 1); ++r)
        for (int col = std::max(0, cx - cells); col < std::min(s.width, cx + cells + 1); ++col) {
            const double d = std::hypot(col * s.coile - x, r * s.coile - y);
            if (d > c.radius + kReachTolerance) continue;  // a centre on the rim counts
            worst = std::max(worst, s.at(col, r) + offset - (z + c.height(d)));
        }
    return worst;
}

// The worst shortfall along a move, sampled every micrometre across (a move in Z alone at its
// lower end).
double dip_along(const ReliefSurface& s, const CutterForm& c, double offset, const TipPoint& a,
                 const TipPoint& b) {
    double worst = -std::numeric_limits<double>::infinity();
    const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 0.001));
    if (a.x == b.x && a.y == b.y) return dip_at(s, c, offset, a.x, a.y, std::min(a.z, b.z));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        worst = std::max(
            worst, dip_at(s, c, offset, a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)));
    }
    return worst;
}

const CutterForm kCutters[] = {
    {ToolShape::flat, 0.8, 90},
    {ToolShape::ball, 0.81, 90},
    {ToolShape::v, 1.0, 60},
};

TEST(TipHeight, AtAnyPositionTheCutterTouchesWithoutGouging) {
    std::mt19937 rng(7);
    for (const CutterForm& c : kCutters) {
        const ReliefSurface s = random_surface(rng, 12, 10, 0.2, false);
        const TipHeight tips(s, c, 0.3);
        std::uniform_real_distribution<double> x(0, 11 * 0.2), y(0, 9 * 0.2);
        for (int i = 0; i < 200; ++i) {
            const double px = x(rng), py = y(rng);
            const double z = tips.at(px, py);
            // At that height it touches: no centre above its body, one exactly on it.
            EXPECT_NEAR(dip_at(s, c, 0.3, px, py, z), 0.0, 1e-9);
        }
    }
}

TEST(TipHeight, ShortfallOfAStraightMoveMatchesDenseSampling) {
    std::mt19937 rng(11);
    for (const CutterForm& c : kCutters)
        for (bool walls : {false, true}) {
            const ReliefSurface s = random_surface(rng, 12, 10, 0.2, walls);
            const TipHeight tips(s, c);
            std::uniform_real_distribution<double> x(0, 11 * 0.2), y(0, 9 * 0.2);
            for (int i = 0; i < 40; ++i) {
                TipPoint a{x(rng), y(rng), 0}, b{x(rng), y(rng), 0};
                a.z = tips.at(a.x, a.y);
                b.z = tips.at(b.x, b.y);
                const double exact = tips.shortfall(a, b);
                const double sampled = dip_along(s, c, 0, a, b);
                // Sampling can only miss some of the dip, never find more.
                EXPECT_GE(exact, sampled - 1e-9);
                EXPECT_LE(exact, sampled + 0.01);
            }
        }
}

TEST(TipHeight, SafePathKeepsTheRuleBetweenItsPoints) {
    std::mt19937 rng(3);
    for (const CutterForm& c : kCutters)
        for (bool walls : {false, true}) {
            const ReliefSurface s = random_surface(rng, 14, 8, 0.2, walls);
            const TipHeight tips(s, c);
            std::uniform_real_distribution<double> x(0, 13 * 0.2), y(0, 7 * 0.2);
            for (int i = 0; i < 20; ++i) {
                TipPoint a{x(rng), y(rng), 0}, b{x(rng), y(rng), 0};
                a.z = tips.at(a.x, a.y);
                b.z = tips.at(b.x, b.y);
                std::vector<TipPoint> path;
                tips.safe_path(a, b, 0.001, path);
                ASSERT_FALSE(path.empty());
                EXPECT_EQ(path.back().x, b.x);
                TipPoint from = a;
                for (const TipPoint& to : path) {
                    EXPECT_LE(dip_along(s, c, 0, from, to), 0.001 + 1e-9);
                    from = to;
                }
            }
        }
}

TEST(TipHeight, TheQuickChecksAgreeWithTheWorstDip) {
    // dips() ends early and column_step_dips() looks only beyond the higher end; both must say
    // what the worst dip says, on walls and on noise, for moves along rows between neighbours.
    std::mt19937 rng(5);
    for (const CutterForm& c : kCutters)
        for (bool walls : {false, true}) {
            const ReliefSurface s = random_surface(rng, 16, 12, 0.2, walls);
            const TipHeight tips(s, c);
            std::uniform_int_distribution<int> col(0, 14), row(0, 11);
            for (int i = 0; i < 200; ++i) {
                const int from = col(rng), r = row(rng), to = i % 2 ? from + 1 : from;
                const int start = i % 2 ? from : from + 1;
                const TipPoint a{start * 0.2, r * 0.2, tips.at(start * 0.2, r * 0.2)},
                    b{to * 0.2, r * 0.2, tips.at(to * 0.2, r * 0.2)};
                for (double slack : {0.001, 0.004, 0.05}) {
                    const bool worst = tips.shortfall(a, b) > slack;
                    EXPECT_EQ(tips.dips(a, b, slack), worst);
                    EXPECT_EQ(tips.column_step_dips(start, to, r, a.z, b.z, slack), worst)
                        << "columns " << start << " to " << to << ", row " << r;
                }
            }
        }
}

TEST(TipHeight, AgreesWithTheCompensatedDepthsAtPixelCentres) {
    // The relief's per-pixel compensation and the tip height anywhere are two ways to the same
    // number at a pixel centre: sparse white centres in black, and radii that put centres exactly on
    // the rim (1.2 mm at 0.2 mm per pixel).
    struct Case {
        ToolShape shape;
        double diameter, angle;
    };
    const Case cases[] = {{ToolShape::flat, 1, 90}, {ToolShape::flat, 2, 90}, {ToolShape::ball, 1.62, 90},
                          {ToolShape::ball, 2, 90}, {ToolShape::ball, 3, 90}, {ToolShape::v, 1.2, 60},
                          {ToolShape::v, 2.5, 120}, {ToolShape::none, 1, 90}};
    std::mt19937 rng(17);
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "shape " << static_cast<int>(k.shape) << " diameter " << k.diameter);
        const int w = 23, h = 17;
        BrightnessPlane plane;
        plane.resize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                plane.row(y)[x] = static_cast<std::uint8_t>(rng() % 9 == 0   ? 255
                                                            : rng() % 3 == 0 ? rng() % 256
                                                                             : 0);
        JobParams p;
        p.tool_shape = k.shape;
        p.srfreza = k.diameter;
        p.tool_angle = k.angle;
        p.z_maxgleb = -3;
        const DepthLevels levels = depth_levels(p, BrightnessStats{}, plane.white());
        test::FakeUi ui;
        const CompensatedDepths grid = compensate_depths(plane, levels, p, ui);
        ReliefSurface s;
        s.width = w;
        s.height = h;
        s.coile = p.coile;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s.z.push_back(levels[plane.at(x, y)].z);
        const TipHeight tips(s, CutterForm{k.shape, k.diameter / 2, k.angle});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_NEAR(grid.at(x, y), tips.at(x * p.coile, y * p.coile), 1e-5) << x << ", " << y;
    }
}

TEST(TipHeight, WallClimbNeedsPointsBetween) {
    // A ball climbing out of a black stroke next to a white pixel: each end is right for its own
    // position, the straight move between them is not.
    ReliefSurface s;
    s.width = 3;
    s.height = 5;
    s.coile = 0.2;
    s.z.assign(15, -2.0f);
    s.z[static_cast<std::size_t>(0 * 3 + 0)] = 0.0f;  // a white pixel at (0, 0)
    const CutterForm ball{ToolShape::ball, 0.81, 90};
    const TipHeight tips(s, ball);
    const TipPoint a{0.4, 0.8, tips.at(0.4, 0.8)}, b{0.0, 0.8, tips.at(0.0, 0.8)};
    EXPECT_GT(tips.shortfall(a, b), 0.005);
    std::vector<TipPoint> path;
    tips.safe_path(a, b, 0.001, path);
    EXPECT_GT(path.size(), 1u);
}

}  // namespace
}  // namespace velkaro
