// Gouge-free tip heights anywhere and straight moves between them, against a dense sampling of
// every move and a brute-force search over the pixel centres.
#include "core/relief/tip_height.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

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
    for (int r = 0; r < s.height; ++r)
        for (int col = 0; col < s.width; ++col) {
            const double d = std::hypot(col * s.coile - x, r * s.coile - y);
            if (d > c.radius) continue;
            worst = std::max(worst, s.at(col, r) + offset - (z + c.height(d)));
        }
    return worst;
}

// The worst shortfall along a move, sampled densely.
double dip_along(const ReliefSurface& s, const CutterForm& c, double offset, const TipPoint& a,
                 const TipPoint& b) {
    double worst = -std::numeric_limits<double>::infinity();
    constexpr int kSteps = 2000;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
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
