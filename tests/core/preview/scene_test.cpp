// The layers of the 3D window as arrays, and the cached toolpath's strips against the segments.
#include "core/preview/scene.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// rgb holds three floats for each vertex, in the same order as the vertices.
Rgb colour_at(const Layer& l, std::size_t v) {
    return {l.rgb[v * 3], l.rgb[v * 3 + 1], l.rgb[v * 3 + 2]};
}

// drawn_at gives the vertex position as the layer will draw it.
std::vector<float> point_at(const Layer& l, std::size_t v) {
    const auto p = l.drawn_at(v);
    return {p[0], p[1], p[2]};
}

// The depth ramp runs from dark to light, clamps outside 0..1, and the cache holds the Z range.
TEST(Scene, DepthRampAndTheTablesZRange) {
    // The weights are the standard luma weights; across 101 samples the ramp must get strictly
    // lighter.
    const auto lightness = [](Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; };
    double last = -1;
    for (int i = 0; i <= 100; ++i) {
        const double l = lightness(depth_colour(i / 100.0));
        EXPECT_GT(l, last) << i;
        last = l;
    }
    EXPECT_EQ(depth_colour(-3), depth_colour(0));
    EXPECT_EQ(depth_colour(7), depth_colour(1));
    // The Z range covers every point whatever its kind: -7 comes from a feed and 5 from a rapid.
    const ToolpathCache c = build_toolpath_cache({{{0, 0, 2}, 1, 0}, {{0, 0, -7}, 3, 0}, {{0, 0, 5}, 2, 0}});
    EXPECT_EQ(c.z_low, -7);
    EXPECT_EQ(c.z_high, 5);
}

TEST(Scene, AxesReachPmaxTimesScale) {
    Geometry g;
    g.pmax = {100, 50, 10};
    g.skalag = 0.008;
    g.przesun = {5, 5, 5};  // the axes ignore the offset
    const Layer l = axes_layer(g);
    // Each line takes two vertices, so 6 + 33 + 8 lines give 94 vertices.
    EXPECT_EQ(l.vertices(), 2u * (6 + 33 + 8));
    // Vertex 1 ends the x axis at 100 × 0.008 = 0.8; the y axis ends at 50 × 0.008 = 0.4 and the z
    // axis at 10 × 0.008 = 0.08.
    EXPECT_EQ(point_at(l, 1), (std::vector<float>{0.8f, 0, 0}));
    EXPECT_EQ(colour_at(l, 1), (Rgb{0.5f, 0.1f, 0.1f}));
    EXPECT_EQ(point_at(l, 3), (std::vector<float>{0, 0.4f, 0}));
    EXPECT_EQ(point_at(l, 5), (std::vector<float>{0, 0, 0.08f}));
    EXPECT_EQ(colour_at(l, l.vertices() - 1), kAxisLetters);
}

TEST(Scene, PictureLayers) {
    PixelTable px;
    px.resize(2, 2);
    px.at(0, 0).jasnosc = 255;
    px.at(1, 1).jasnosc = 128;
    px.at(0, 1).glebokosc = -2;  // bottom row: drawn at the top
    Geometry g;
    g.skalag = 0.5;
    g.przesun = {1, 0, 0};
    const Layer bmp = bmp_layer(px, 2, g);
    ASSERT_EQ(bmp.vertices(), 4u);
    // Brightness is divided by 256, not 255, so a full 255 is slightly below white.
    EXPECT_EQ(colour_at(bmp, 0), (Rgb{255 / 256.0f, 255 / 256.0f, 255 / 256.0f}));
    EXPECT_EQ(point_at(bmp, 0), (std::vector<float>{1, 0, 0.1f}));
    // With the second argument 2 and scale 0.5, one pixel step moves one unit, and the offset adds
    // 1 to x: vertex 0 is at x 1, and vertex 3 is one unit on in x and y. Bitmap points lie 0.1
    // above the plane.
    EXPECT_EQ(point_at(bmp, 3), (std::vector<float>{2, 1, 0.1f}));
    const Layer p3d = p3d_layer(px, 2, g);
    // The depth is scaled like x and y and then lowered by 0.1: -2 × 0.5 - 0.1 = -1.1.
    EXPECT_NEAR(point_at(p3d, 0)[2], -2 * 0.5 - 0.1, 1e-6);
    EXPECT_EQ(colour_at(p3d, 0), kLightGreen);
}

// The mesh positions are multiplied by skalag, so (1, 0, 0) becomes (2, 0, 0); the facet normal
// (0, 0, 3) is copied to each of its three vertices and is neither scaled nor normalised.
TEST(Scene, MeshKeepsNormalsUnscaled) {
    Geometry g;
    g.skalag = 2;
    g.tabltrk = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 3}}};
    const Layer l = mesh_layer(g);
    ASSERT_EQ(l.vertices(), 3u);
    EXPECT_EQ(point_at(l, 0), (std::vector<float>{2, 0, 0}));
    EXPECT_EQ(l.normals, (std::vector<float>{0, 0, 3, 0, 0, 3, 0, 0, 3}));
}

TEST(Scene, ColourBeforeToolpathIsTheLastLayersColour) {
    Geometry g;
    PixelTable px;
    px.resize(1, 1);
    px.at(0, 0).jasnosc = 64;
    // The result is the colour of the last layer drawn before the toolpath: the axis letters with
    // no picture, the bitmap grey 64/256 = 0.25, the 3D points' green, and the mesh blue once a
    // mesh exists.
    EXPECT_EQ(colour_before_toolpath({g, PixelTable{}, 1, true, true, true}), kAxisLetters);
    EXPECT_EQ(colour_before_toolpath({g, px, 1, true, false, true}), (Rgb{0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(colour_before_toolpath({g, px, 1, true, true, true}), kLightGreen);
    g.tabltrk.resize(1);
    EXPECT_EQ(colour_before_toolpath({g, px, 1, true, true, true}), kMeshBlue);
}

// A contour-like path: typ 0 first, then rapid, feed, a jump (gap), feeds, an unknown typ.
Geometry sample_path() {
    Geometry g;
    g.skalag = 1;
    // The kinds cover feed-only starts (0), rapid (1), feed (2), gaps (3) and an unknown kind (7).
    const std::uint8_t types[] = {0, 1, 2, 0, 3, 2, 2, 0, 7, 1, 0, 3, 3, 2};
    for (int i = 0; i < 14; ++i) g.tabl_cnc.push_back({{float(i), float(i % 3), 0}, types[i], 0});
    return g;
}

TEST(Scene, ToolpathColoursAndGaps) {
    const Geometry g = sample_path();
    // The range draws points 0 to 7, with position 7; kAxisLetters is the colour in force before
    // point 0.
    const Layer l = toolpath_layer(g, {0, 7, 7, true}, kAxisLetters);
    // Segments into 0 (itself), 1, 2, 3, then none into 4, then 5, 6, 7.
    ASSERT_EQ(l.vertices(), 14u);
    // The first segment runs from point 0 to itself, a pair of equal vertices in the colour that
    // came before.
    EXPECT_EQ(point_at(l, 0), point_at(l, 1));
    EXPECT_EQ(colour_at(l, 0), kAxisLetters);
    EXPECT_EQ(colour_at(l, 2), kRapidBlue);
    EXPECT_EQ(colour_at(l, 4), kFeedRed);
    EXPECT_EQ(colour_at(l, 6), kFeedRed);                      // typ 0 keeps the colour before it
    EXPECT_EQ(point_at(l, 8), (std::vector<float>{4, 1, 0}));  // the jump point starts the next line
}

TEST(Scene, PositionSegmentAndPoint) {
    const Geometry g = sample_path();
    const Layer seg = position_segment(g, {0, 13, 0, true});
    EXPECT_EQ(point_at(seg, 0), point_at(seg, 1));
    const Layer pt = position_point(g, {0, 13, 5, true});
    EXPECT_EQ(point_at(pt, 0), (std::vector<float>{5, 2, 0}));
    EXPECT_EQ(colour_at(pt, 0), kPositionWhite);
    EXPECT_EQ(position_point(g, {}).vertices(), 0u);
}

// Expands the strips into line pairs the way OpenGL draws a line strip in one colour.
Layer expand(const Geometry& g, const std::vector<Strip>& strips) {
    Layer l;
    const auto at = [&](int v, Rgb col) {
        const blxyz& p = g.tabl_cnc[static_cast<std::size_t>(v)].p1;
        l.add(p.x, p.y, p.z, col);
    };
    for (const Strip& s : strips) {
        if (s.self) {
            at(s.first, s.colour);
            at(s.first, s.colour);
            continue;
        }
        for (int v = s.first + 1; v < s.first + s.count; ++v) {
            at(v - 1, s.colour);
            at(v, s.colour);
        }
    }
    return l;
}

TEST(Scene, CachedStripsDrawExactlyTheSegments) {
    const Geometry g = sample_path();
    const ToolpathCache cache = build_toolpath_cache(g.tabl_cnc);
    // The gaps are the points of kind 3 (4, 11, 12) and of the unknown kind 7 (8); no segment
    // leads into them.
    EXPECT_EQ(cache.gaps, (std::vector<int>{4, 8, 11, 12}));
    // The colour changes at the rapids (1, 9) and at the feeds that follow other colours (2, 13);
    // feeds 5 and 6 and kind 0 points keep the colour they follow.
    EXPECT_EQ(cache.colour_starts, (std::vector<int>{1, 2, 9, 13}));
    for (int a = 0; a < 14; ++a)
        for (int b = a - 1; b < 14; ++b) {
            const DrawRange r{a, b, a, true};
            const Layer want = toolpath_layer(g, r, kAxisLetters);
            const Layer got = expand(g, toolpath_strips(g.tabl_cnc, cache, r, kAxisLetters));
            EXPECT_EQ(got.xyz, want.xyz) << a << ".." << b;
            EXPECT_EQ(got.rgb, want.rgb) << a << ".." << b;
        }
}

TEST(Scene, ARunOfOneColourIsOneStrip) {
    Geometry g;
    for (int i = 0; i < 1000; ++i)
        g.tabl_cnc.push_back({{float(i), 0, 0}, std::uint8_t(i % 7 == 0 ? 1 : 0), 0});
    const ToolpathCache cache = build_toolpath_cache(g.tabl_cnc);
    // Only point 0 starts a colour: the later kind 1 points repeat the rapid colour and kind 0
    // keeps it.
    EXPECT_EQ(cache.colour_starts, (std::vector<int>{0}));
    const auto strips = toolpath_strips(g.tabl_cnc, cache, {0, 999, 0, true}, kAxisLetters);
    ASSERT_EQ(strips.size(), 2u);  // point 0 to itself, then the whole path
    // The whole path is a single 1000-point strip in rapid blue rather than 999 pairs.
    EXPECT_EQ(strips[1], (Strip{0, 1000, kRapidBlue, false}));
}

TEST(Scene, LightMarkerCrossesTheLight) {
    Camera c;
    const Layer l = light_marker(c);
    ASSERT_EQ(l.vertices(), 6u);
    // Six vertices make three lines crossing at the light; vertex 0 is 0.05 left of the default
    // light x of 0.5.
    EXPECT_EQ(point_at(l, 0), (std::vector<float>{0.45f, 0.5f, -1}));
    EXPECT_EQ(colour_at(l, 5), kLightMarker);
}

}  // namespace
}  // namespace velkaro
