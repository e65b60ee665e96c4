// Drawing primitives: exact pixel masks for the box and line conventions, clipping far outside.
#include "core/picture/draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

namespace velkaro {
namespace {

constexpr std::uint32_t kInk = rgb(10, 20, 30);

// One string per row: '#' where the pixel is kInk, '.' where it is white, '?' otherwise.
std::vector<std::string> mask(const Bitmap& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string r;
        for (int x = 0; x < b.width(); ++x) {
            const auto c = b.pixel(x, y);
            r += c == kInk ? '#' : c == kWhite ? '.' : '?';
        }
        rows.push_back(r);
    }
    return rows;
}

TEST(Draw, FillRectExcludesRightAndBottomInEitherOrder) {
    const std::vector<std::string> want = {
        "......",
        ".###..",
        ".###..",
        "......",
    };
    Bitmap a(6, 4), b(6, 4);
    fill_rect(a, 1, 1, 4, 3, kInk);
    fill_rect(b, 4, 3, 1, 1, kInk);
    EXPECT_EQ(mask(a), want);
    EXPECT_EQ(mask(b), want);
}

TEST(Draw, EmptyAndFarOutsideBoxesAreClipped) {
    Bitmap b(4, 3);
    fill_rect(b, 2, 0, 2, 3, kInk);  // zero width
    fill_rect(b, INT_MIN, INT_MIN, INT_MAX, 1, kInk);
    fill_ellipse(b, 10, 10, 20, 20, kInk);
    invert_rect(b, -5, 2, 1, 100);
    EXPECT_EQ(mask(b), (std::vector<std::string>{"####", "....", "?..."}));
    EXPECT_EQ(b.pixel(0, 2), kBlack);
}

TEST(Draw, InvertRectTwiceRestores) {
    Bitmap b(5, 5);
    fill_rect(b, 0, 0, 3, 3, kInk);
    const Bitmap before = b;
    invert_rect(b, 1, 1, 5, 4);
    EXPECT_EQ(b.pixel(2, 2), kInk ^ 0xFFFFFFu);
    EXPECT_EQ(b.pixel(4, 3), kBlack);
    EXPECT_EQ(b.pixel(4, 4), kWhite);
    invert_rect(b, 5, 4, 1, 1);
    EXPECT_EQ(b, before);
}

TEST(Draw, EllipseMasks) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {1, 1, 2, 2, {"....", ".#..", "....", "...."}},  {0, 0, 4, 4, {".##.", "####", "####", ".##."}},
        {0, 0, 7, 3, {".#####.", "#######", ".#####."}}, {1, 0, 4, 4, {"..#.", ".###", ".###", "..#."}},
        {4, 4, 0, 0, {".##.", "####", "####", ".##."}},  {0, 0, 4, 1, {"####", "....", "....", "...."}},
    };
    for (const auto& c : cases) {
        Bitmap b(static_cast<int>(c.want[0].size()), static_cast<int>(c.want.size()));
        fill_ellipse(b, c.x1, c.y1, c.x2, c.y2, kInk);
        EXPECT_EQ(mask(b), c.want) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(Draw, LargeEllipseIsSymmetricAndInsideItsBox) {
    Bitmap b(101, 61);
    fill_ellipse(b, 3, 5, 98, 58, kInk);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const bool on = b.pixel(x, y) == kInk;
            if (x < 3 || x >= 98 || y < 5 || y >= 58) {
                EXPECT_FALSE(on) << x << "," << y;
            }
            EXPECT_EQ(on, b.pixel(3 + 98 - 1 - x, y) == kInk) << x << "," << y;
            EXPECT_EQ(on, b.pixel(x, 5 + 58 - 1 - y) == kInk) << x << "," << y;
        }
    EXPECT_EQ(b.pixel(50, 5), kInk);   // top of the middle column
    EXPECT_EQ(b.pixel(3, 31), kInk);   // left end of the middle row
    EXPECT_EQ(b.pixel(4, 6), kWhite);  // corner stays clear
}

TEST(Draw, LinesPaintStartButNotEnd) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {0, 1, 4, 1, {".....", "####.", "....."}},
        {4, 1, 0, 1, {".....", ".####", "....."}},
        {2, 0, 2, 3, {"..#..", "..#..", "..#..", "....."}},
        {0, 0, 3, 3, {"#...", ".#..", "..#.", "...."}},
        {0, 0, 4, 2, {"##...", "..##.", "....."}},
        {4, 2, 0, 0, {".....", ".##..", "...##"}},
        {1, 1, 1, 1, {"...", "...", "..."}},
    };
    for (const auto& c : cases) {
        Bitmap b(static_cast<int>(c.want[0].size()), static_cast<int>(c.want.size()));
        line(b, c.x1, c.y1, c.x2, c.y2, kInk);
        EXPECT_EQ(mask(b), c.want) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(Draw, LineFarOutsideIsClippedExactly) {
    Bitmap near(8, 8), far(8, 8);
    line(near, -40, -20, 40, 20, kInk);
    line(far, -40'000'000, -20'000'000, 40'000'000, 20'000'000, kInk);
    EXPECT_EQ(near.pixel(2, 1), kInk);
    EXPECT_EQ(near.pixel(0, 0), kInk);
    EXPECT_EQ(mask(far), mask(near));
    Bitmap huge(3, 3);
    line(huge, INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk);
    EXPECT_EQ(mask(huge), (std::vector<std::string>{"#..", ".#.", "..#"}));
}

TEST(Draw, PolylineLeavesOnlyItsLastPointUnpainted) {
    Bitmap b(4, 4);
    polyline(b, {{0, 0}, {3, 0}, {3, 3}, {0, 3}}, kInk);
    EXPECT_EQ(mask(b), (std::vector<std::string>{"####", "...#", "...#", ".###"}));
    Bitmap one(2, 2);
    polyline(one, {{0, 0}}, kInk);
    EXPECT_EQ(mask(one), (std::vector<std::string>{"..", ".."}));
}

TEST(Draw, PolygonCornersFollowTheBoxConvention) {
    Bitmap b(5, 4);
    fill_polygon(b, {{{1, 1}, {4, 1}, {4, 3}, {1, 3}}}, FillRule::alternate, kInk);
    EXPECT_EQ(mask(b), (std::vector<std::string>{".....", ".###.", ".###.", "....."}));
}

TEST(Draw, FillRulesDifferOnSelfOverlap) {
    // Two squares wound the same way, overlapping in the middle column.
    const std::vector<std::vector<PointD>> rings = {{{0, 0}, {3, 0}, {3, 2}, {0, 2}},
                                                    {{2, 0}, {5, 0}, {5, 2}, {2, 2}}};
    Bitmap alt(5, 2), win(5, 2);
    fill_polygon(alt, rings, FillRule::alternate, kInk);
    fill_polygon(win, rings, FillRule::winding, kInk);
    EXPECT_EQ(mask(alt), (std::vector<std::string>{"##.##", "##.##"}));
    EXPECT_EQ(mask(win), (std::vector<std::string>{"#####", "#####"}));
}

TEST(Draw, PolygonSpansClipAndSkipBadRings) {
    std::vector<std::string> rows(3, std::string(4, '.'));
    const double inf = std::numeric_limits<double>::infinity();
    polygon_spans({{{-1e300, -1e300}, {1e300, -1e300}, {0, 1e300}}, {{0, 0}, {inf, 0}, {1, 1}}},
                  FillRule::winding, 4, 3, [&](int y, int a, int b) {
                      for (int x = a; x < b; ++x) rows[y][x] = '#';
                  });
    EXPECT_EQ(rows, (std::vector<std::string>{"####", "####", "####"}));
}

TEST(Draw, DiscAndThickStroke) {
    Bitmap small(4, 4), large(4, 4);
    fill_disc(small, 2, 2, 1.5, kInk);  // the edge centres lie at exactly sqrt(2.5) > 1.5
    fill_disc(large, 2, 2, 1.6, kInk);
    EXPECT_EQ(mask(small), (std::vector<std::string>{"....", ".##.", ".##.", "...."}));
    EXPECT_EQ(mask(large), (std::vector<std::string>{".##.", "####", "####", ".##."}));
    // Round caps reach one pixel past each end point's pixel.
    Bitmap s(9, 5);
    stroke_path(s, {{2.5, 2.5}, {6.5, 2.5}}, false, 3, kInk);
    EXPECT_EQ(mask(s),
              (std::vector<std::string>{".........", ".#######.", ".#######.", ".#######.", "........."}));
}

}  // namespace
}  // namespace velkaro
