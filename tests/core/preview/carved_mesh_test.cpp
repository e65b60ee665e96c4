// The carved mesh at full detail and thinned: vertex places, triangles, normals, and a thinned
// vertex that keeps the colour and depth of the worst cell of its block.
#include "core/preview/carved_mesh.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

constexpr std::uint32_t kGreen = 0x33CC33;

// A flat 9 x 7 field of 0.5 mm cells from (1, 2) mm: one gouge 2 mm deep at cell (4, 3), one
// cell 0.3 mm above the target at (1, 1), the rest on it.
CarvedLayer two_faults() {
    CarvedLayer layer;
    layer.sim.field = HeightField(0.5, 2, 4, 9, 7, 0.0f);
    layer.sim.field.lower(4, 3, -2.0f);
    layer.colours.assign(9 * 7, kGreen);
    layer.colours[3 * 9 + 4] = deviation_colour(-2.0);
    layer.colours[1 * 9 + 1] = deviation_colour(0.3);
    return layer;
}

TEST(CarvedMesh, FullDetailAndThinnedKeepTheFaults) {
    const CarvedLayer layer = two_faults();
    const struct {
        std::size_t max_vertices;
        int step;
        std::vector<int> cols, rows;  // the cells the vertices stand on
    } cases[] = {
        {1000, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6}},
        {12, 3, {0, 3, 6, 8}, {0, 3, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max_vertices);
        const CarvedMesh m = carved_mesh(layer, c.max_vertices);
        const std::size_t w = c.cols.size(), h = c.rows.size();
        EXPECT_EQ(m.step, c.step);
        ASSERT_EQ(m.vertices(), w * h);
        ASSERT_EQ(m.colours.size(), w * h);
        EXPECT_EQ(m.indices.size(), (w - 1) * (h - 1) * 6);
        for (std::uint32_t index : m.indices) EXPECT_LT(index, w * h);
        for (std::size_t b = 0; b < h; ++b)
            for (std::size_t a = 0; a < w; ++a) {
                const std::size_t v = b * w + a;
                EXPECT_FLOAT_EQ(m.xyz[v * 3], static_cast<float>((2 + c.cols[a]) * 0.5));
                EXPECT_FLOAT_EQ(m.xyz[v * 3 + 1], static_cast<float>((4 + c.rows[b]) * 0.5));
            }
        // The vertex whose block holds the gouge is red and 2 mm deep; the one over the cell
        // left is blue; a vertex far from both lies flat on the target.
        const auto vertex_of = [&](int i, int j) {
            std::size_t a = 0, b = 0;
            while (a + 1 < w && c.cols[a + 1] <= i) ++a;
            while (b + 1 < h && c.rows[b + 1] <= j) ++b;
            return b * w + a;
        };
        EXPECT_EQ(m.colours[vertex_of(4, 3)], deviation_colour(-2.0));
        EXPECT_FLOAT_EQ(m.xyz[vertex_of(4, 3) * 3 + 2], -2.0f);
        EXPECT_EQ(m.colours[vertex_of(1, 1)], deviation_colour(0.3));
        const std::size_t far = vertex_of(8, 6);
        EXPECT_EQ(m.colours[far], kGreen);
        EXPECT_FLOAT_EQ(m.normals[far * 3 + 2], 1.0f);
    }
}

TEST(CarvedMesh, NoColoursWithoutATargetAndNoMeshBelowTwoCells) {
    CarvedLayer layer = two_faults();
    layer.colours.clear();
    const CarvedMesh m = carved_mesh(layer, 12);
    EXPECT_TRUE(m.colours.empty());
    // Without colours a thinned vertex takes its own cell: the gouge at (4, 3) falls between.
    for (std::size_t v = 0; v < m.vertices(); ++v) EXPECT_FLOAT_EQ(m.xyz[v * 3 + 2], 0.0f);
    layer.sim.field = HeightField(0.5, 0, 0, 1, 5, 0.0f);
    EXPECT_EQ(carved_mesh(layer, 100).vertices(), 0u);
}

}  // namespace
}  // namespace velkaro
