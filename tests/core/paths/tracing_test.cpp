// Contour tracing: chain order, point kinds and Z, kolejnosc, the black-pixel list, painting.
#include "core/paths/tracing.h"

#include <gtest/gtest.h>

#include "core/relief/brightness.h"
#include "paths_fixture.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::FakeUi;
using test::picture_from;

// Blue marks chain starts. Red marks traced pixels when the review option is on.
constexpr std::uint32_t kBlue = rgb(0, 0, 255);
constexpr std::uint32_t kRed = rgb(255, 0, 0);

// A lift ends a chain at Z 0. A travel moves to the next chain at Z 0. A cut runs at Z -1.
pkt_cnc lift(float x, float y) {
    return {{x, y, 0}, 1, 0};
}
pkt_cnc travel(float x, float y) {
    return {{x, y, 0}, 3, 0};
}
pkt_cnc cut(float x, float y) {
    return {{x, y, -1}, 2, 0};
}

// An edge picture in a job whose per-pixel table has been filled from it.
Job edge_job(const Bitmap& picture, double coile = 1) {
    Job job;
    job.picture.obraz = picture;
    job.picture.maxx = picture.width();
    job.picture.maxy = picture.height();
    // coile scales pixels to toolpath units: with 0.5, pixel 10 becomes 5.
    job.params.coile = coile;
    NullUiPort quiet;
    // Fills tabl_punktow from the picture, which tracing reads. The quiet port keeps these calls
    // out of the counts FakeUi records for tracing.
    wypelnij_tablpkt_obrazkiem(job, quiet);
    return job;
}

// Returns a copy of the toolpath that the tracing just built.
Ttabl_cnc trace(Job& job, FakeUi& ui) {
    obraz_kraw_2_plt(job, ui);
    return job.geometry.tabl_cnc;
}

// Pixels 10 to 14 on row 20 at 0.5 per pixel become cuts from 5 to 7 on y 10. The chain opens with
// a lift and a travel to its first point.
TEST(Tracing, FivePixelLineAtHalfMillimetre) {
    Bitmap b(30, 30);
    for (int x = 10; x < 15; ++x) b.set_pixel(x, 20, kBlack);
    Job job = edge_job(b, 0.5);
    FakeUi ui;
    const Ttabl_cnc expected = {lift(5, 10), travel(5, 10), cut(5, 10), cut(5.5, 10),
                                cut(6, 10),  cut(6.5, 10),  cut(7, 10), lift(7, 10)};
    EXPECT_EQ(trace(job, ui), expected);
    // kolejnosc runs from 3 to 7, matching the cuts' one-based places in the toolpath.
    for (int x = 10; x < 15; ++x) EXPECT_EQ(job.relief.tabl_punktow.at(x, 20).kolejnosc, x - 7) << x;
    // Pixels never traced keep -1.
    EXPECT_EQ(job.relief.tabl_punktow.at(9, 20).kolejnosc, -1);
    EXPECT_EQ(ui.opis.back(), "Finish. 1 lines");
    // The gauge maximum equals the five black pixels. One beep is heard at the end.
    EXPECT_EQ(ui.gauge_maximum, 5);
    EXPECT_EQ(ui.beeps, 1);
}

// After a chain ends with a lift, the next chain starts with a travel and no second lift. In the
// first case the fork at (3, 1) continues right, so the branch from (3, 2) becomes its own chain.
TEST(Tracing, ForkTakesStraightNeighboursBeforeDiagonals) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        Ttabl_cnc expected;
    } cases[] = {
        {"right before down: the branch becomes a later chain",
         {".......", ".#####.", "...#...", "...#...", "...#..."},
         {lift(1, 1), travel(1, 1), cut(1, 1), cut(2, 1), cut(3, 1), cut(4, 1), cut(5, 1), lift(5, 1),
          travel(3, 2), cut(3, 2), cut(3, 3), cut(3, 4), lift(3, 4)}},
        {"down before the down-right diagonal",
         {".....", ".##..", "..##.", "....."},
         {lift(1, 1), travel(1, 1), cut(1, 1), cut(2, 1), cut(2, 2), cut(3, 2), lift(3, 2)}},
        {"down, then left",
         {".....", "...#.", ".###.", ".#...", ".##.."},
         {lift(3, 1), travel(3, 1), cut(3, 1), cut(3, 2), cut(2, 2), cut(1, 2), cut(1, 3), cut(1, 4),
          cut(2, 4), lift(2, 4)}},
        {"right, then up",
         {".....", ".#.#.", ".#.#.", ".###."},
         {lift(1, 1), travel(1, 1), cut(1, 1), cut(1, 2), cut(1, 3), cut(2, 3), cut(3, 3), cut(3, 2),
          cut(3, 1), lift(3, 1)}},
        {"an isolated pixel is one cutting point",
         {"....", ".#..", "....", "..#."},
         {lift(1, 1), travel(1, 1), cut(1, 1), lift(1, 1), travel(2, 3), cut(2, 3), lift(2, 3)}},
        {"border pixels trace like any other",
         {"#..#", "#...", "...#"},
         {lift(0, 0), travel(0, 0), cut(0, 0), cut(0, 1), lift(0, 1), travel(3, 0), cut(3, 0), lift(3, 0),
          travel(3, 2), cut(3, 2), lift(3, 2)}},
    };
    for (const auto& c : cases) {
        Job job = edge_job(picture_from(c.rows));
        FakeUi ui;
        EXPECT_EQ(trace(job, ui), c.expected) << c.name;
    }
}

// Digits name directions clockwise from right, as these cases bear out: 1 right, 2 down-right, 3
// down, 4 down-left, 5 left, 6 up-left, 7 up and 8 up-right. So a corner offers only three digits.
TEST(Tracing, DirectionDigitsOfAvailableNeighbours) {
    Job job = edge_job(picture_from({"###", "###", "###"}));
    FakeUi ui;
    TraceRun run(job, ui);
    EXPECT_EQ(sprdookola(run, {1, 1, 0}), "12345678");
    EXPECT_EQ(sprdookola(run, {0, 0, 0}), "123");
    EXPECT_EQ(sprdookola(run, {2, 2, 0}), "567");
    // Points outside the picture are never available.
    EXPECT_FALSE(sprawdzpkt(run, {-1, 0, 0}));
    EXPECT_FALSE(sprawdzpkt(run, {0, 3, 0}));
    job.relief.tabl_punktow.at(2, 1).kolejnosc = 4;  // visited
    job.relief.tabl_punktow.at(1, 2).kolor = 0xFF;   // not an edge pixel
    TraceRun later(job, ui);
    // Marking (2, 1) visited and (1, 2) as not an edge drops digits 1 and 3.
    EXPECT_EQ(sprdookola(later, {1, 1, 0}), "245678");
    dod_kol_pkt(later, {1, 0, 2});  // a cutting point is visited from then on
    // (1, 0) lies up from (1, 1), so dod_kol_pkt drops digit 7.
    EXPECT_EQ(sprdookola(later, {1, 1, 0}), "24568");
}

TEST(Tracing, BlackPixelListAndStartPixels) {
    Job job = edge_job(picture_from({"#.#", "...", ".#."}));
    FakeUi ui;
    trace(job, ui);
    // tabl_cnc_tmp lists every black pixel once, in row order, as a cutting point at Z -1.
    const Ttabl_cnc expected_tmp = {{{0, 0, -1}, 2, 0}, {{2, 0, -1}, 2, 0}, {{1, 2, -1}, 2, 0}};
    EXPECT_EQ(job.geometry.tabl_cnc_tmp, expected_tmp);
    // Chain starts are blue, the rest of the edge stays black.
    EXPECT_EQ(job.picture.obraz.pixel(0, 0), kBlue);
    EXPECT_EQ(job.picture.obraz.pixel(2, 0), kBlue);
    EXPECT_EQ(job.picture.obraz.pixel(1, 2), kBlue);
    // (1, 1) was white in the picture and stays white.
    EXPECT_EQ(job.picture.obraz.pixel(1, 1), kWhite);
    // The line count is reported once per chain, here three isolated pixels.
    EXPECT_EQ(ui.opis, (std::vector<std::string>{"1 lines", "2 lines", "3 lines", "Finish. 3 lines"}));
}

TEST(Tracing, ReviewPaintsTracedPixelsRed) {
    Job job = edge_job(picture_from({"##.", "...", "..."}));
    // With the review option on, traced pixels are painted red, and the chain start (0, 0) ends up
    // red rather than blue.
    job.params.czy_pok_post_pracy = true;
    FakeUi ui;
    trace(job, ui);
    EXPECT_EQ(job.picture.obraz.pixel(0, 0), kRed);
    EXPECT_EQ(job.picture.obraz.pixel(1, 0), kRed);
    EXPECT_EQ(job.picture.obraz.pixel(2, 0), kWhite);
}

TEST(Tracing, NoBlackPixelLeavesAnEmptyToolpath) {
    Job job = edge_job(picture_from({"...", "..."}));
    // A stale toolpath from an earlier run must be cleared even when nothing is traced.
    job.geometry.tabl_cnc = {lift(1, 1)};
    FakeUi ui;
    EXPECT_TRUE(trace(job, ui).empty());
    EXPECT_TRUE(job.geometry.tabl_cnc_tmp.empty());
    // The final beep sounds even when there are no pixels, but no messages are shown.
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_TRUE(ui.opis.empty());
}

// A serpentine of a million pixels is one chain: followed without recursion or rescans.
TEST(Tracing, MillionPixelChain) {
    // Rows 0, 2 and so on up to 998 are black. One connector pixel joins each pair of rows,
    // alternating between the right and left ends, so all 500 rows form a single path.
    const int w = 2000, h = 999;
    Bitmap b(w, h);
    for (int y = 0; y < h; y += 2) {
        for (int x = 0; x < w; ++x) b.set_pixel(x, y, kBlack);
        if (y + 1 < h) b.set_pixel((y / 2) % 2 == 0 ? w - 1 : 0, y + 1, kBlack);
    }
    Job job = edge_job(b);
    FakeUi ui;
    const Ttabl_cnc& path = trace(job, ui);
    const std::size_t pixels = job.geometry.tabl_cnc_tmp.size();
    // One chain: a first lift, a travel, one cut per black pixel and a final lift.
    ASSERT_EQ(path.size(), pixels + 3);
    EXPECT_EQ(ui.opis.back(), "Finish. 1 lines");
    // Row 998 is the 500th row, traced right to left, so the path ends at x 0.
    EXPECT_EQ(path.back(), lift(0, h - 1));
    // The UI event count must grow with rows of work, not with single pixels.
    EXPECT_LE(ui.events, h + static_cast<int>(path.size()) / w + 1);  // about once per row of work
}

TEST(Tracing, CancelStopsTheTracing) {
    Job job = edge_job(picture_from({"##", "##"}));
    FakeUi ui;
    // With 0, FakeUi reports a cancel at its first check, and tracing must stop by throwing
    // Cancelled.
    ui.cancel_after = 0;
    EXPECT_THROW(obraz_kraw_2_plt(job, ui), Cancelled);
}

}  // namespace
}  // namespace velkaro
