// The carved layer the 3D window draws: normals of a tilted surface, colours, staleness.
#include "core/sim/carved_layer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velkaro {
namespace {

TEST(CarvedLayer, NormalsOfAPlaneAndStaleness) {
    // z = 0.5 x - 0.25 y on a 5 x 4 grid of 0.1 mm: the normal is (-0.5, 0.25, 1) made unit,
    // inside and at the border alike.
    HeightField f(0.1, 0, 0, 5, 4, 0);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i) f.row(j)[i] = static_cast<float>(0.5 * f.x(i) - 0.25 * f.y(j));
    const double length = std::sqrt(0.25 + 0.0625 + 1);
    for (const auto& [i, j] : {std::pair{2, 1}, std::pair{0, 0}, std::pair{4, 3}}) {
        const auto n = carved_normal(f, i, j);
        EXPECT_NEAR(n[0], -0.5 / length, 1e-5);
        EXPECT_NEAR(n[1], 0.25 / length, 1e-5);
        EXPECT_NEAR(n[2], 1 / length, 1e-5);
    }
    Simulation sim;
    sim.field = f;
    Geometry g;
    g.rev.tabl_cnc = 7;
    const CarvedLayer plain = carved_layer(sim, ReliefTarget(), g);
    EXPECT_TRUE(plain.colours.empty());
    EXPECT_FALSE(plain.stale(g));
    ++g.rev.tabl_cnc;
    EXPECT_TRUE(plain.stale(g));
    // A target flat at 0 over the first 3 x 2 cells: the cell at (0.2, 0.1) is 0.075 above it.
    const CarvedLayer coloured = carved_layer(sim, ReliefTarget(3, 2, 0.1, std::vector<float>(6, 0)), g);
    ASSERT_EQ(coloured.colours.size(), 20u);
    EXPECT_EQ(coloured.colours[0], deviation_colour(0));
    EXPECT_EQ(coloured.colours[5 + 2], deviation_colour(0.075));
    EXPECT_EQ(coloured.colours[3], kOffTargetColour);
}

}  // namespace
}  // namespace velkaro
