// The contour and clearing commands: flip, bounds, scale, slider and the time messages.
#include "core/paths/commands.h"

#include <gtest/gtest.h>

#include "core/text/error.h"
#include "paths_fixture.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::FakeUi;
using test::fresh_folder;
using test::job_with;
using test::picture_from;

// A clock that reads 1000 ms first and `end` ms afterwards.
MsClock clock_until(std::int64_t end) {
    return [end, calls = 0]() mutable { return ++calls == 1 ? std::int64_t{1000} : end; };
}

// The five-pixel line from (10, 20) in a 30 x 30 picture, at 0.5 mm per pixel.
Job line_job() {
    Bitmap b(30, 30);
    for (int x = 10; x < 15; ++x) b.set_pixel(x, 20, kBlack);
    Job job = job_with(b, fresh_folder());
    job.params.coile = 0.5;
    return job;
}

// The tool image places every pixel where the relief and the clearing of the picture put it,
// (H - 1 - row) x coile, whatever the traced shape's own bounds; the tool lifts and travels at
// the safe height and cuts at -1.
TEST(ContourCommand, ToolImagePlacesRowsAsTheRelief) {
    Job job = line_job();
    job.params.z_wysnad = 3;
    job.geometry.trackbar.sel_end = 3;
    FakeUi ui;
    trace_contours(job, ui, clock_until(5073));
    const Ttabl_cnc& path = job.geometry.tabl_cnc;
    ASSERT_EQ(path.size(), 8u);
    for (const pkt_cnc& p : path) {
        EXPECT_EQ(p.p1.y, 4.5f);  // row 20 of 30
        EXPECT_EQ(p.p1.z, p.typ == kTypFeed ? -1.0f : 3.0f) << int{p.typ};
    }
    EXPECT_EQ(path[0].typ, kTypRapid);
    EXPECT_EQ(path[1].typ, kTypJump);
    EXPECT_EQ(path[2].p1, (blxyz{5, 4.5f, -1}));
    EXPECT_EQ(path[7].p1, (blxyz{7, 4.5f, 3}));
    EXPECT_EQ(job.geometry.pmin, (pktstl{5, 4.5f, -1}));
    EXPECT_EQ(job.geometry.pmax, (pktstl{7, 4.5f, 3}));
    EXPECT_EQ(job.geometry.trackbar.max, 7);
    EXPECT_EQ(job.geometry.trackbar.position, 7);
    EXPECT_EQ(job.geometry.trackbar.sel_end, 3);  // only maximum and position change
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"Time: 0:0:4.73"}));

    // The picture's top and bottom rows, not the shape's, fix Y: a pixel in the bottom row is at 0.
    Bitmap corner(4, 3);
    corner.set_pixel(0, 2, kBlack);
    Job low = job_with(corner, fresh_folder());
    low.params.coile = 0.5;
    trace_contours(low, ui, clock_until(1000));
    ASSERT_FALSE(low.geometry.tabl_cnc.empty());
    for (const pkt_cnc& p : low.geometry.tabl_cnc) EXPECT_EQ(p.p1.y, 0.0f);
}

TEST(ContourCommand, MenuItemKeepsRowsDownwards) {
    Job job = line_job();
    job.geometry.pmax = {1, 2, 3};
    FakeUi ui;
    trace_edges_only(job, ui);
    ASSERT_EQ(job.geometry.tabl_cnc.size(), 8u);
    for (const pkt_cnc& p : job.geometry.tabl_cnc) EXPECT_EQ(p.p1.y, 10.0f);
    EXPECT_EQ(job.geometry.pmax, (pktstl{1, 2, 3}));
    EXPECT_TRUE(ui.shown.empty());
}

TEST(ContourCommand, WhitePictureStillShowsTheTime) {
    Job job = job_with(picture_from({"...", "..."}), fresh_folder());
    job.geometry.trackbar.max = 10;
    job.geometry.trackbar.position = 4;
    FakeUi ui;
    trace_contours(job, ui, clock_until(1000));
    EXPECT_TRUE(job.geometry.tabl_cnc.empty());
    EXPECT_EQ(job.geometry.trackbar.max, 10);  // a maximum of -1 is refused
    EXPECT_EQ(job.geometry.trackbar.position, 0);
    EXPECT_EQ(ui.opis.back(), "Contours 3 x 2 BG=0");
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"Time: 0:0:0.0"}));
}

TEST(ContourCommand, EmptyPictureDoesNothing) {
    Job job = job_with(Bitmap(), fresh_folder());
    job.geometry.tabl_cnc = {pkt_cnc{}};
    FakeUi ui;
    trace_contours(job, ui, clock_until(1000));
    trace_edges_only(job, ui);
    clear_black_areas(job, ui, clock_until(1000));
    EXPECT_EQ(job.geometry.tabl_cnc.size(), 1u);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(job.folders.katgl) / "tmp"));
}

TEST(ContourCommand, CancelEndsTheCommand) {
    Job job = line_job();
    FakeUi ui;
    ui.cancel_after = 3;
    EXPECT_THROW(trace_contours(job, ui, clock_until(1000)), Cancelled);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(job.picture.obraz, line_job().picture.obraz);

    // A cancel after row 15 of the third pass, which builds the edge picture of a 5 x 5 block.
    Bitmap block(30, 30);
    for (int y = 10; y < 15; ++y)
        for (int x = 10; x < 15; ++x) block.set_pixel(x, y, kBlack);
    Job late = job_with(block, fresh_folder());
    FakeUi ui2;
    ui2.cancel_after = 2 * 30 + 15;
    EXPECT_THROW(trace_contours(late, ui2, clock_until(1000)), Cancelled);
    EXPECT_EQ(late.picture.obraz, block);
}

TEST(ClearCommand, PointsInMillimetresWithBoundsScaleAndTime) {
    Job job = job_with(Bitmap(7, 5, kBlack), fresh_folder());
    job.params.srfreza = 1;
    job.params.coile = 0.5;  // r = 1
    job.regional.decimal_separator = ',';
    job.geometry.tabl_cnc = {pkt_cnc{}};
    FakeUi ui;
    clear_black_areas(job, ui, clock_until(1500));
    const Ttabl_cnc& path = job.geometry.tabl_cnc;
    // 5 x 3 cuts, an approach, a lift and a travel between the rows, a lift at the end.
    ASSERT_EQ(path.size(), 5u * 3u + 1 + 2 * 2 + 1);
    EXPECT_EQ(path.front().p1, (blxyz{0.5f, 1.5f, 2}));
    EXPECT_EQ(path.back().p1, (blxyz{2.5f, 0.5f, 2}));
    EXPECT_EQ(job.geometry.pmin, (pktstl{0.5f, 0.5f, -2}));
    EXPECT_EQ(job.geometry.pmax, (pktstl{2.5f, 1.5f, 2}));
    EXPECT_EQ(job.geometry.skalag, 0.2);
    EXPECT_EQ(job.geometry.trackbar.max, 20);
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"Time: 0:0:0.500 Coile=0,5"}));

    FakeUi again;
    clear_black_areas(job, again, clock_until(1000));  // every position is marked now
    EXPECT_TRUE(job.geometry.tabl_cnc.empty());
    EXPECT_EQ(again.shown, (std::vector<std::string>{"Time: 0:0:0.0 Coile=0,5"}));
}

TEST(ClearCommand, CutterWithoutRadiusChangesNothing) {
    Job job = job_with(Bitmap(7, 5, kBlack), fresh_folder());
    job.params.srfreza = -3;
    job.geometry.tabl_cnc = {pkt_cnc{}};
    FakeUi ui;
    EXPECT_THROW(clear_black_areas(job, ui, clock_until(1000)), Error);
    EXPECT_EQ(job.geometry.tabl_cnc.size(), 1u);
    EXPECT_EQ(job.picture.obraz, Bitmap(7, 5, kBlack));
}

}  // namespace
}  // namespace velkaro
