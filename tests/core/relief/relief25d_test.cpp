// The 2.5D generator: the worked example, row ends, codes, the frame and repeated runs.
#include "core/relief/relief25d.h"

#include <gtest/gtest.h>

#include "relief_fixture.h"

namespace velkaro {
namespace {

using test::file_lines;
using test::tail;
using Lines = std::vector<std::string>;

// Writes the 2.5D program into out.25d.cnc in a temp folder named after `name` and returns the
// file's lines. A failed write is only recorded by EXPECT_TRUE, so the test still reads whatever
// file is there.
Lines generate25d(Job& job, test::FakeUi& ui, const std::string& name) {
    const auto file = test::temp_folder(name) / "out.25d.cnc";
    EXPECT_TRUE(generuj_ufrez25d(job, ui, file, test::fixed_time).written);
    return file_lines(file);
}

TEST(Relief25d, WorkedExampleLineForLine) {
    Job job = test::worked_example_job();
    test::FakeUi ui;
    // The header names this job's picture and texts; the moves are the end-to-end case's.
    Lines expected = {
        "N1 ;KYV V.20141216 Velkaro relief generator",
        "N2 ;2026-03-07 14:05:09",
        "N3 ;Source face.bmp x=3 y=2 pix.",
        "N4 ;1 pixel=0.2 mm",
        "N5 ;Cutter diameter 3 mm",
        "N6 ; Z>=0 -> M03, Z<0 -> M05",
        "N7 ; % Cutter diameter= 10",
        "N8 ; single sequence = 0.3 mm w osi Y",
        "N9 ;Size x=1mm, y=0mm",
        "N10 ;Strategy white->Z=0, black->Z=-2",
    };
    // tail drops the first n lines, so this keeps the stored case's moves after its header. The
    // 2.5D header has ten lines, one more than the 3D one, because of its M03/M05 line.
    const Lines moves = tail(test::case_lines("worked_25d"), 10);
    expected.insert(expected.end(), moves.begin(), moves.end());
    EXPECT_EQ(generate25d(job, ui, "worked25d"), expected);
    const Ttabl_cnc& t = job.geometry.tabl_cnc;
    // Six points for a 3 × 2 picture of 0.2 mm pixels. The depth is kept unrounded (-0.99607843),
    // and the second row runs back from X 0.4 to X 0, so the walk zig-zags.
    const Ttabl_cnc expected_table = {
        {{0, 0, 0}, 0, 400},
        {{0, 0, 0}, 0, 400},
        {{0, 0, 0}, 1, 400},
        {{0.4f, 0, -0.99607843f}, 1, 400},
        {{0.4f, 0.2f, -0.99607843f}, 0, 400},
        {{0, 0.2f, 0}, 0, 400},
    };
    EXPECT_EQ(t, expected_table);
    // pmin takes each axis's least value over the table: x and y are 0, and z comes from the one
    // point below zero.
    EXPECT_EQ(job.geometry.pmin, (pktstl{0, 0, -0.99607843f}));
}

TEST(Relief25d, BoundsTakeInThePointsTheTableHeldBefore) {
    // The 2.5D program appends to the toolpath; the bounds afterwards cover all of it.
    Job job = test::worked_example_job();
    // One point lies outside the picture, and the bounds are reset to values beyond any real one,
    // so the result shows whether the old point was counted.
    job.geometry.tabl_cnc = {{{50, -3, -7}, 1, 400}};
    job.geometry.pmin = {100000, 100000, 100000};
    job.geometry.pmax = {-100000, -100000, -100000};
    test::FakeUi ui;
    generate25d(job, ui, "bounds25d");
    // Worked through, the minimums are min(50, 0) = 0, min(-3, 0) = -3 and min(-7, -0.996) = -7.
    // The maximums are 50, 0.2 and 0, since none of the points lies above Z 0.
    EXPECT_EQ(job.geometry.pmin, (pktstl{0, -3, -7}));
    EXPECT_EQ(job.geometry.pmax, (pktstl{50, 0.2f, 0}));
}

TEST(Relief25d, WhitePictureEndsEveryRowWithItsCode) {
    Job job = test::grey_job({{255, 255, 255}, {255, 255, 255}});
    // Turns off the N numbers, as the 3D comma test shows, so the tail lines compare without them.
    job.params.czy_gennrl = 0;
    test::FakeUi ui;
    // Rows of three white pixels at 0.2 mm end at X 0.4, and the second row returns to X 0. Each
    // row end carries M03 because Z stays at 0; M03 then M30 close the program.
    const Lines expected = {"Y0.", "X0.4 M03", "Y0.2", "X0. M03", "M03", "M30"};
    EXPECT_EQ(tail(generate25d(job, ui, "white25d"), 16), expected);
}

TEST(Relief25d, FirstPixelBlackWritesTheCodeAlone) {
    Job job = test::grey_job({{0, 0}});
    job.params.czy_gennrl = 0;
    test::FakeUi ui;
    // A first pixel below zero writes M05 on its own before any X. The row's end at X 0.2 repeats
    // the code of its last depth.
    const Lines expected = {"Y0.", "M05", "X0.2 M05", "M03", "M30"};
    EXPECT_EQ(tail(generate25d(job, ui, "black25d"), 16), expected);
}

TEST(Relief25d, RowEndingInChangingDepthStillEndsAtItsLastPixel) {
    // Depths 0, -1, -2 (one side of zero after the first switch): the text would stop at X 0.2.
    Job job = test::grey_job({{255, 0, 128, 20}});
    job.params.czy_gennrl = 0;
    test::FakeUi ui;
    // The first switch below zero is written at X 0.2, and the row end at X 0.6, the fourth pixel
    // at 3 × 0.2 mm.
    const Lines expected = {"Y0.", "X0.2 M05", "X0.6 M05", "M03", "M30"};
    EXPECT_EQ(tail(generate25d(job, ui, "rowend25d"), 16), expected);
}

TEST(Relief25d, SignKeepingChangesWriteNothing) {
    Job job = test::grey_job({{100, 50, 0, 255, 255}});
    job.params.czy_gennrl = 0;
    test::FakeUi ui;
    // Pixels 100, 50 and 0 all lie below zero, so only the start's M05 is written for them. The
    // return to zero is written at the fourth pixel, X 0.6, and the row end at X 0.8.
    const Lines expected = {"Y0.", "M05", "X0.6 M03", "X0.8 M03", "M03", "M30"};
    EXPECT_EQ(tail(generate25d(job, ui, "sign25d"), 16), expected);
}

TEST(Relief25d, RowsStepByTheSequenceWidth) {
    // Ten one-pixel rows with the cutter counted. The sequence is 30% of the 3 mm cutter, 0.9 mm,
    // which gives 4 rows per step at 0.2 mm pixels. So rows 0, 4 and 8 are walked, at Y 0, 0.8 and
    // 1.6.
    Job job = test::grey_job(std::vector<std::vector<int>>(10, std::vector<int>{255}));
    job.params.czyuwzgl_frez = 1;
    job.params.proc_rob_sr_freza = 30;
    job.params.czy_gennrl = 0;
    test::FakeUi ui;
    const Lines lines = generate25d(job, ui, "step25d");
    const Lines expected = {"Y0.", "X0. M03", "Y0.8", "X0. M03", "Y1.6", "X0. M03", "M03", "M30"};
    EXPECT_EQ(tail(lines, 16), expected);
    // The header's eighth line reports the widened sequence.
    EXPECT_EQ(lines[7], "; single sequence = 0.9 mm w osi Y");
}

TEST(Relief25d, FrameSwitchesToTheLowCode) {
    Job job = test::grey_job(std::vector<std::vector<int>>(50, std::vector<int>(100, 255)));
    job.params.czyramka = 1;
    job.params.czy_gennrl = 0;
    test::FakeUi ui;
    const Lines lines = generate25d(job, ui, "frame25d");
    // The frame lies 4 mm outside the 20 × 10 mm picture (100 and 50 pixels of 0.2 mm). M05 comes
    // before the G01 cut and M03 after it, so the frame is cut with the low code.
    const Lines expected = {"; frame", "M03",  "G0 X-4. Y-4.", "F133", "M05", "G01 Y14.",
                            "X24.",    "Y-4.", "X-4.",         "M03",  "M30"};
    EXPECT_EQ(tail(lines, lines.size() - 11), expected);
    const Ttabl_cnc& t = job.geometry.tabl_cnc;
    // The last five points are the frame's corners. The first and last are the same corner,
    // closing the rectangle, at Z 0 with feed 133.
    EXPECT_EQ(t[t.size() - 5], (pkt_cnc{{-4, -4, 0}, 1, 133}));
    EXPECT_EQ(t.back(), (pkt_cnc{{-4, -4, 0}, 1, 133}));
}

TEST(Relief25d, RunningTwiceKeepsBothRunsInTheTable) {
    Job job = test::worked_example_job();
    test::FakeUi ui;
    generate25d(job, ui, "twice25d");
    const Ttabl_cnc first = job.geometry.tabl_cnc;
    generate25d(job, ui, "twice25d_b");
    // Both runs append the same points. ASSERT stops the test before std::equal could read past
    // the table's end.
    ASSERT_EQ(job.geometry.tabl_cnc.size(), 2 * first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), job.geometry.tabl_cnc.begin() + first.size()));
}

TEST(Relief25d, SeveralPassesAskedForMakesOne) {
    Job job = test::worked_example_job();
    job.params.czy1przebieg = false;
    job.params.z_maxgleb = -5;
    test::FakeUi ui;
    const Lines lines = generate25d(job, ui, "passes25d");
    // These settings ask for two passes, as liczba_przebiegow shows in the 3D tests. The 2.5D
    // generator only shows the count with a note and writes a single pass.
    EXPECT_EQ(ui.shown, Lines{"Number sequence=2 (the 2.5D program makes one pass)"});
    EXPECT_EQ(lines.size(), 22u);
}

TEST(Relief25d, FeedWordsFollowDepthOnSwitchLines) {
    Job job = test::worked_example_job();
    job.params.czyuwzglgl = 1;
    job.params.czy_gennrl = 0;
    job.relief.walk.ost_f = 0;
    test::FakeUi ui;
    // Feed words follow depth on the switch lines only: F225 going below zero and F400 back at
    // zero. The body starts one line later here, at 17 instead of 16.
    const Lines expected = {"Y0.", "X0.4 M05 F225", "Y0.2", "X0. M03 F400", "M03", "M30"};
    EXPECT_EQ(tail(generate25d(job, ui, "feed25d"), 17), expected);
}

}  // namespace
}  // namespace velkaro
