// Compensated depths for flat, ball and V cutters on small pictures with known answers.
#include "core/relief/cutter_compensation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/fake_ui.h"

namespace velkaro {
namespace {

// With z_maxgleb -2.55 brightness j lies at -(255 - j) / 100 mm: 255 at 0, 155 at -1, 55 at -2.
JobParams params(ToolShape shape, double diameter, double coile, double angle = 90) {
    JobParams p;
    p.z_maxgleb = -2.55;
    p.tool_shape = shape;
    p.srfreza = diameter;
    // The expected answers below treat coile as the distance between cell centres, in mm.
    p.coile = coile;
    p.tool_angle = angle;
    return p;
}

// Rows of brightness, row 0 first, compensated; the Z of every cell row after row.
std::vector<std::vector<float>> compensate(const std::vector<std::vector<int>>& rows, const JobParams& p) {
    // Fills a plane from the rows, builds depth levels from the plane's white value with empty
    // statistics, and reads back the compensated Z of each cell.
    BrightnessPlane plane;
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    plane.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) plane.row(y)[x] = static_cast<std::uint8_t>(rows[y][x]);
    test::FakeUi ui;
    const CompensatedDepths z =
        compensate_depths(plane, depth_levels(p, BrightnessStats{}, plane.white()), p, ui);
    std::vector<std::vector<float>> out(h, std::vector<float>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[y][x] = z.at(x, y);
    return out;
}

// The profile's height above the tip at distance d from the axis: 0 for a flat cutter; r -
// sqrt(r^2 - d^2) for a ball, which stays at r past its edge; and d / tan(angle / 2) for a V, so
// 60 degrees gives 1 / tan 30 = sqrt 3.
TEST(CutterHeight, ProfilesOfTheShapes) {
    struct Case {
        ToolShape shape;
        double radius, angle, d, height;
    };
    const Case cases[] = {
        {ToolShape::flat, 1.5, 90, 1.0, 0},
        {ToolShape::ball, 1.5, 90, 0, 0},
        {ToolShape::ball, 1.5, 90, 1.0, 1.5 - std::sqrt(1.25)},
        {ToolShape::ball, 1.5, 90, 1.5, 1.5},
        {ToolShape::ball, 1.5, 90, 1.6, 1.5},  // beyond the radius: no root of a negative number
        {ToolShape::v, 1.5, 90, 1.0, 1.0},
        {ToolShape::v, 1.5, 60, 1.0, std::sqrt(3.0)},
        {ToolShape::v, 1.5, 120, 1.0, 1 / std::sqrt(3.0)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cutter_height(c.shape, c.radius, c.angle, c.d), c.height, 1e-12)
            << static_cast<int>(c.shape) << " d=" << c.d;
}

TEST(CutterCompensation, KnownAnswers) {
    struct Case {
        const char* name;
        JobParams p;
        std::vector<std::vector<int>> picture;
        std::vector<std::vector<float>> expected;
    };
    // At 1 mm from its axis a ball of radius 1.5 stands sqrt(2.25 - 1) below its rim, about 0.382
    // mm above its tip.
    const float ball1 = -static_cast<float>(1.5 - std::sqrt(1.25));  // ball of radius 1.5 one mm off
    const std::vector<std::vector<int>> deep_pixel = {{255, 255, 255}, {255, 55, 255}, {255, 255, 255}};
    // Diagonal cells are sqrt 2 from the high pixel, where the ball's height is 1.5 - sqrt 0.25 =
    // 1, hence -1; column 3 is 2 mm away, beyond the radius, and stays at -2.
    const std::vector<std::vector<int>> high_pixel = {{55, 55, 55, 55}, {55, 255, 55, 55}, {55, 55, 55, 55}};
    // A 120 degree V rises d x tan 30 over a distance d, so one half-millimetre cell adds 0.5 x
    // tan 30.
    const float slope = static_cast<float>(0.5 * std::tan(std::numbers::pi / 6));  // 120 degrees, per cell
    // In the step case the pitch is 0.5, so cells 4, 5 and 6 lie 0.5, 1 and 1.5 mm from the wall,
    // with ball heights 1.5 - sqrt 2, 1.5 - sqrt 1.25 and 1.5; in the blunter V case the centre
    // rests on rims 2 mm away, at 4 x slope, about 1.15, above the groove's bottom depth of 2.
    const Case cases[] = {
        {"a flat cutter wider than a deep pixel stays out of it",
         params(ToolShape::flat, 3, 1),
         deep_pixel,
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"a flat cutter narrower than a pixel goes in",
         params(ToolShape::flat, 0.5, 1),
         deep_pixel,
         {{0, 0, 0}, {0, -2, 0}, {0, 0, 0}}},
        {"a ball goes into a deep pixel as far as its curve lets it",
         params(ToolShape::ball, 3, 1),
         deep_pixel,
         {{0, 0, 0}, {0, ball1, 0}, {0, 0, 0}}},
        {"a V of 90 degrees goes in one mm at one mm from the rim",
         params(ToolShape::v, 3, 1),
         deep_pixel,
         {{0, 0, 0}, {0, -1, 0}, {0, 0, 0}}},
        {"a ball around a lone high pixel, the border not counting",
         params(ToolShape::ball, 3, 1),
         high_pixel,
         {{-1, ball1, -1, -2}, {ball1, 0, ball1, -2}, {-1, ball1, -1, -2}}},
        {"a ball keeps its profile away from a step's wall",
         params(ToolShape::ball, 3, 0.5),
         {{255, 255, 255, 255, 55, 55, 55, 55, 55}},
         {{0, 0, 0, 0, -static_cast<float>(1.5 - std::sqrt(2.0)), ball1, -1.5f, -2, -2}}},
        {"a V groove of the cutter's angle is cut to its bottom",
         params(ToolShape::v, 4, 0.5),
         {{255, 205, 155, 105, 55, 105, 155, 205, 255}},
         {{0, -0.5f, -1, -1.5f, -2, -1.5f, -1, -0.5f, 0}}},
        {"a blunter V rests on the groove's rim",
         params(ToolShape::v, 4, 0.5, 120),
         {{255, 205, 155, 105, 55, 105, 155, 205, 255}},
         {{0, -slope, -2 * slope, -3 * slope, -4 * slope, -3 * slope, -2 * slope, -slope, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tolerance of 2e-5 absorbs the float rounding of depths of up to a few mm.
        const auto z = compensate(c.picture, c.p);
        for (std::size_t y = 0; y < z.size(); ++y)
            for (std::size_t x = 0; x < z[y].size(); ++x)
                EXPECT_NEAR(z[y][x], c.expected[y][x], 2e-5) << "cell " << x << ", " << y;
    }
}

}  // namespace
}  // namespace velkaro
