// Drawing primitives: exact pixel masks for the box and line conventions, clipping far outside.
#include "core/picture/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/picture/wmf_shapes.h"

namespace velkaro {
namespace {

// The ink differs from both white and black. That lets mask tell painted pixels from untouched
// ones and from pixels an inversion turned black.
constexpr std::uint32_t kInk = rgb(10, 20, 30);

// One string per row: '#' where the pixel is kInk, '.' where it is white, '?' otherwise.
std::vector<std::string> mask(const Bitmap& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string r;
        for (int x = 0; x < b.width(); ++x) {
            const auto c = b.pixel(x, y);
            // A '?' marks any third colour, such as the black that invert_rect makes from white.
            r += c == kInk ? '#' : c == kWhite ? '.' : '?';
        }
        rows.push_back(r);
    }
    return rows;
}

// Boxes are half-open. Corners (1, 1) and (4, 3) paint columns 1 to 3 and rows 1 to 2, and
// swapping the corners paints the same pixels.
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
    // Equal x values give a box of zero width, so nothing is painted.
    fill_rect(b, 2, 0, 2, 3, kInk);  // zero width
    // The x span from INT_MIN to INT_MAX must clip to the whole of row 0 without overflowing.
    fill_rect(b, INT_MIN, INT_MIN, INT_MAX, 1, kInk);
    // This box lies wholly beyond the 4 x 3 bitmap, so nothing is painted.
    fill_ellipse(b, 10, 10, 20, 20, kInk);
    // Clipped to column 0 and row 2 alone, this turns the white at (0, 2) black, which mask shows
    // as '?'.
    invert_rect(b, -5, 2, 1, 100);
    EXPECT_EQ(mask(b), (std::vector<std::string>{"####", "....", "?..."}));
    EXPECT_EQ(b.pixel(0, 2), kBlack);
}

TEST(Draw, InvertRectTwiceRestores) {
    Bitmap b(5, 5);
    fill_rect(b, 0, 0, 3, 3, kInk);
    const Bitmap before = b;
    // The box covers x 1 to 4 and y 1 to 3. The ink at (2, 2) flips its low 24 bits and the white
    // at (4, 3) turns black, while (4, 4) lies on the excluded bottom edge and stays white.
    invert_rect(b, 1, 1, 5, 4);
    EXPECT_EQ(b.pixel(2, 2), kInk ^ 0xFFFFFFu);
    EXPECT_EQ(b.pixel(4, 3), kBlack);
    EXPECT_EQ(b.pixel(4, 4), kWhite);
    // The swapped corners cover the same box, and a second inversion restores every pixel.
    invert_rect(b, 5, 4, 1, 1);
    EXPECT_EQ(b, before);
}

// Each case paints the ellipse inscribed in its half-open box. The 1 x 1 box (1, 1)-(2, 2) gives
// one pixel, a box one row tall gives the whole row, and (4, 4)-(0, 0) matches (0, 0)-(4, 4).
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
        // The bitmap takes its size from the expected mask: the width of its first row and its
        // number of rows.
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
            // The box is half-open, so column 98 and row 58 must stay clear as well as everything
            // before 3 and 5.
            if (x < 3 || x >= 98 || y < 5 || y >= 58) {
                EXPECT_FALSE(on) << x << "," << y;
            }
            // Mirroring within the box pairs x with 3 + 97 - x, for example 3 with 97. The next
            // line pairs y with 5 + 57 - y the same way.
            EXPECT_EQ(on, b.pixel(3 + 98 - 1 - x, y) == kInk) << x << "," << y;
            EXPECT_EQ(on, b.pixel(x, 5 + 58 - 1 - y) == kInk) << x << "," << y;
        }
    // Columns 3 to 97 have 50 as their middle, and rows 5 to 57 have 31.
    EXPECT_EQ(b.pixel(50, 5), kInk);   // top of the middle column
    EXPECT_EQ(b.pixel(3, 31), kInk);   // left end of the middle row
    EXPECT_EQ(b.pixel(4, 6), kWhite);  // corner stays clear
}

// A line paints its start pixel and not its end, so reversing it changes which pixels are painted.
// (0, 0)-(4, 2) paints (0, 0) but not (4, 2), and the reverse does the opposite. A line of zero
// length paints nothing.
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
    // The far line keeps the near line's slope of 1/2 through the origin. Clipping must therefore
    // give exactly the pixels of the near one, such as (0, 0) and (2, 1).
    line(far, -40'000'000, -20'000'000, 40'000'000, 20'000'000, kInk);
    EXPECT_EQ(near.pixel(2, 1), kInk);
    EXPECT_EQ(near.pixel(0, 0), kInk);
    EXPECT_EQ(mask(far), mask(near));
    Bitmap huge(3, 3);
    // The coordinate spans of this diagonal do not fit in an int. The line must still come out as
    // the three diagonal pixels.
    line(huge, INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk);
    EXPECT_EQ(mask(huge), (std::vector<std::string>{"#..", ".#.", "..#"}));
}

TEST(Draw, PolylineLeavesOnlyItsLastPointUnpainted) {
    Bitmap b(4, 4);
    // Each segment paints its start but not its end. Every inner corner is therefore painted by
    // the segment that leaves it, and only (0, 3) stays clear. A single point has no segment and
    // paints nothing.
    polyline(b, {{0, 0}, {3, 0}, {3, 3}, {0, 3}}, kInk);
    EXPECT_EQ(mask(b), (std::vector<std::string>{"####", "...#", "...#", ".###"}));
    Bitmap one(2, 2);
    polyline(one, {{0, 0}}, kInk);
    EXPECT_EQ(mask(one), (std::vector<std::string>{"..", ".."}));
}

TEST(Draw, PolygonCornersFollowTheBoxConvention) {
    Bitmap b(5, 4);
    // The polygon's corners (1, 1) and (4, 3) give the same pixels as fill_rect would for that
    // box.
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
    // Column 2 lies inside both squares. Alternate counts two crossings and leaves it clear, while
    // winding sums to 2 and fills it.
    EXPECT_EQ(mask(alt), (std::vector<std::string>{"##.##", "##.##"}));
    EXPECT_EQ(mask(win), (std::vector<std::string>{"#####", "#####"}));
}

TEST(Draw, PolygonSpansClipAndSkipBadRings) {
    std::vector<std::string> rows(3, std::string(4, '.'));
    const double inf = std::numeric_limits<double>::infinity();
    // The callback receives a row and a half-open span [a, b). The huge triangle alone covers all
    // 4 x 3 pixels, and the ring with an infinite vertex must leave that result untouched.
    polygon_spans({{{-1e300, -1e300}, {1e300, -1e300}, {0, 1e300}}, {{0, 0}, {inf, 0}, {1, 1}}},
                  FillRule::winding, 4, 3, [&](int y, int a, int b) {
                      for (int x = a; x < b; ++x) rows[y][x] = '#';
                  });
    EXPECT_EQ(rows, (std::vector<std::string>{"####", "####", "####"}));
}

TEST(Draw, DiscAndThickStroke) {
    Bitmap small(4, 4), large(4, 4);
    fill_disc(small, 2, 2, 1.5, kInk);  // the edge centres lie at exactly sqrt(2.5) > 1.5
    // A radius of 1.6 reaches the edge centres at sqrt(2.5) = 1.58 but not the corners at
    // sqrt(4.5) = 2.12.
    fill_disc(large, 2, 2, 1.6, kInk);
    EXPECT_EQ(mask(small), (std::vector<std::string>{"....", ".##.", ".##.", "...."}));
    EXPECT_EQ(mask(large), (std::vector<std::string>{".##.", "####", "####", ".##."}));
    // Round caps reach one pixel past each end point's pixel.
    Bitmap s(9, 5);
    // Half the width is 1.5. Column 1's centre is 1.0 from the start point and is painted, while
    // column 0's is 2.0 away. Rows 1 to 3 lie within 1.0 of the pen's centre line.
    stroke_path(s, {{2.5, 2.5}, {6.5, 2.5}}, false, 3, kInk);
    EXPECT_EQ(mask(s),
              (std::vector<std::string>{".........", ".#######.", ".#######.", ".#######.", "........."}));
}

// Distance from (px, py) to the segment a-b.
double segment_distance(double px, double py, PointD a, PointD b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}

TEST(Draw, WideStrokePaintsEveryCentreNearerThanHalfTheWidthAndNothingElse) {
    // Wide pens make the segments and joins overlap many times over; painted once as a union, the
    // result must still be exactly the pixels near the path.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(-30, 70);
    for (int round = 0; round < 200; ++round) {
        // The path has 1 to 8 points, and the width ranges from 0.5 to 120, so a pen can be wider
        // than the bitmap.
        std::vector<PointD> path(1 + rng() % 8);
        for (PointD& p : path) p = {coord(rng), coord(rng)};
        const double width = std::uniform_real_distribution<double>(0.5, 120)(rng);
        const bool closed = rng() % 2 == 0;
        Bitmap b(40, 30);
        stroke_path(b, path, closed, width, kInk);
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                // The distance starts from path[0] alone, so a one-point path with no segments
                // expects a disc around it.
                double d = segment_distance(x + 0.5, y + 0.5, path[0], path[0]);
                // A closed path adds the segment from the last point back to the first.
                const std::size_t segments = closed ? path.size() : path.size() - 1;
                for (std::size_t i = 0; i < segments; ++i)
                    d = std::min(d, segment_distance(x + 0.5, y + 0.5, path[i], path[(i + 1) % path.size()]));
                // Pixel centres exactly on the pen's edge accept either result, within 1e-9.
                if (std::abs(d - width / 2) < 1e-9) continue;  // on the edge either way is right
                ASSERT_EQ(b.pixel(x, y) == kInk, d < width / 2)
                    << "round " << round << " pixel " << x << "," << y << " distance " << d;
            }
    }
}

TEST(Draw, MergedRunsAreAscendingDisjointAndKeepEveryPixel) {
    const struct {
        Runs in, out;
    } cases[] = {
        {{}, {}},
        {{{3, 3}, {5, 4}}, {}},
        {{{5, 8}, {1, 3}}, {{1, 3}, {5, 8}}},
        {{{1, 3}, {3, 5}}, {{1, 5}}},  // touching runs join
        {{{1, 10}, {2, 4}, {9, 12}, {20, 21}}, {{1, 12}, {20, 21}}},
    };
    // Runs are half-open. Empty and reversed runs vanish, runs come out sorted, touching runs like
    // {1, 3} and {3, 5} join, and overlapping runs such as {1, 10}, {2, 4} and {9, 12} become {1,
    // 12}.
    for (const auto& c : cases) EXPECT_EQ(merged_runs(c.in), c.out);
}

TEST(Draw, ThinPenOfAClosedShapeTakesItsPixelsWithANeighbourOutside) {
    // The reference: the shape's pixels as a mask, and a pixel's four neighbours looked up in it.
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> coord(-8, 40);
    for (int round = 0; round < 300; ++round) {
        std::vector<PointD> outline(3 + rng() % 6);
        for (PointD& p : outline) p = {coord(rng), coord(rng)};
        const int w = 32, h = 24;
        // The extra border of '.' lets every pixel's four neighbours be looked up without bounds
        // checks, at offset (+1, +1).
        std::vector<std::string> in(h + 2, std::string(w + 2, '.'));  // one cell of margin
        polygon_spans({outline}, FillRule::winding, w, h, [&](int y, int a, int b) {
            for (int x = a; x < b; ++x) in[y + 1][x + 1] = '#';
        });
        // Beyond the picture's edge the shape goes on, so the reference cannot say; skip those.
        const auto edge_unknown = [&](int x, int y) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; };
        ShapeStyle style;
        style.pen = kInk;
        Bitmap b(w, h);
        // The same outline is passed for both point arguments, and the style sets only the pen.
        paint_closed_shape(b, outline, outline, style);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (edge_unknown(x, y)) continue;
                const bool inside = in[y + 1][x + 1] == '#';
                // A pixel is expected in ink only if it lies inside the shape and at least one of
                // its four neighbours lies outside.
                const bool border = inside && (in[y][x + 1] == '.' || in[y + 2][x + 1] == '.' ||
                                               in[y + 1][x] == '.' || in[y + 1][x + 2] == '.');
                ASSERT_EQ(b.pixel(x, y) == kInk, border) << "round " << round << " pixel " << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace velkaro
