// The 3D generator: the worked example line for line, its feed and X+ variants, passes, cutter
// sampling, the frame, the toolpath table and failures.
#include "core/relief/relief3d.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/relief/relief_plan.h"
#include "core/text/error.h"
#include "relief_fixture.h"

namespace velkaro {
namespace {

using test::file_lines;
using test::tail;
using Lines = std::vector<std::string>;

// Pairs the file's lines with the generator's result, so a test can check both the text and the
// counts it reports.
struct Generated {
    Lines lines;
    ReliefResult result;
};

// Unlike generate25d, this expects nothing of `written`; tests that need a refused write call
// generuj_ufrez directly.
Generated generate(Job& job, test::FakeUi& ui, const std::string& name) {
    const auto file = test::temp_folder(name) / "out.cnc";
    Generated g;
    g.result = generuj_ufrez(job, ui, file, test::fixed_time);
    g.lines = file_lines(file);
    return g;
}

TEST(Relief3d, WorkedExampleLineForLine) {
    Job job = test::worked_example_job();
    test::FakeUi ui;
    const Generated g = generate(job, ui, "worked");
    // The header names this job's picture and texts; the moves are the end-to-end case's.
    Lines expected = {
        "N1 ;KYV V.20141216 Velkaro relief generator",
        "N2 ;2026-03-07 14:05:09",
        "N3 ;Source face.bmp x=3 y=2 pix.",
        "N4 ;1 pixel=0.2 mm",
        "N5 ;Cutter diameter 3 mm",
        "N6 ; % Cutter diameter= 10",
        "N7 ; single sequence = 0.3 mm w osi Y",
        "N8 ;Size x=1mm, y=0mm",
        "N9 ;Strategy white->Z=0, black->Z=-2",
    };
    // The 3D header has nine lines, so the stored case's moves start after its ninth line.
    const Lines moves = tail(test::case_lines("worked_3d"), 9);
    expected.insert(expected.end(), moves.begin(), moves.end());
    EXPECT_EQ(g.lines, expected);
    // Both the result and job.relief.aktl count the 32 lines the file holds.
    EXPECT_EQ(g.result.lines, 32u);
    EXPECT_EQ(job.relief.aktl, 32);
    // No start code switches the spindle on: a note follows the file's name, once.
    ASSERT_GE(ui.koms.size(), 2u);
    // temp_folder(name) is TempDir/relief_<name>, so the saved path can be rebuilt exactly. The
    // spindle note comes after it, and only once.
    EXPECT_EQ(ui.koms[ui.koms.size() - 2],
              "Saved in file " +
                  (std::filesystem::path(testing::TempDir()) / "relief_worked" / "out.cnc").string());
    EXPECT_EQ(ui.last_kom(), job.texts.txt_no_spindle);
    EXPECT_EQ(std::count(ui.koms.begin(), ui.koms.end(), job.texts.txt_no_spindle), 1);
    EXPECT_EQ(ui.beeps, 2);  // the brightness test and the end of the write
}

TEST(Relief3d, LineBreakInTheFileNameStaysInsideTheComment) {
    Job job = test::worked_example_job();
    // CR and LF each become a space, so "G0 Z-50" stays inside the N3 comment instead of starting
    // a line a controller would run as a move. The file keeps its 32 lines.
    job.picture.naplbmp = "face\r\nG0 Z-50.bmp";
    test::FakeUi ui;
    const Generated g = generate(job, ui, "linebreak");
    ASSERT_EQ(g.lines.size(), 32u);
    EXPECT_EQ(g.lines[2], "N3 ;Source face  G0 Z-50.bmp x=3 y=2 pix.");
}

TEST(Relief3d, ToolpathTableFollowsTheMoves) {
    Job job = test::worked_example_job();
    test::FakeUi ui;
    generate(job, ui, "table");
    const Ttabl_cnc& t = job.geometry.tabl_cnc;
    // Set-up point, Y0, Z0, X0.2, X0.4 Z, flush, Y0.2, X0.4, Z-2, X0.2, X0 Z0, flush,
    // end of pass (3), final safe height.
    ASSERT_EQ(t.size(), 16u);
    // The set-up point sits at the safe height Z 2. This is why pmax's z is 2 while the cut itself
    // reaches only Z 0.
    EXPECT_EQ(t[0], (pkt_cnc{{0, 0, 2}, 0, 400}));
    // The table keeps -0.99607843 where the file writes Z-0.996, as the comma test shows.
    EXPECT_EQ(t[4], (pkt_cnc{{0.4f, 0, -0.99607843f}, 0, 400}));
    EXPECT_EQ(t[8], (pkt_cnc{{0.4f, 0.2f, -2}, 0, 400}));
    EXPECT_EQ(t[12], (pkt_cnc{{0, 0.2f, 2}, 0, 400}));
    // The pass end and the final lift sit where the set-up point is, but carry 1 in the middle
    // field instead of 0.
    EXPECT_EQ(t[14], (pkt_cnc{{0, 0, 2}, 1, 400}));
    EXPECT_EQ(t[15], (pkt_cnc{{0, 0, 2}, 1, 400}));
    EXPECT_EQ(job.geometry.pmin, (pktstl{0, 0, -2}));
    EXPECT_EQ(job.geometry.pmax, (pktstl{0.4f, 0.2f, 2}));
}

TEST(Relief3d, FeedFollowsDepth) {
    Job job = test::worked_example_job();
    job.params.czyuwzglgl = 1;
    test::FakeUi ui;
    // The body after the nine header lines must match the stored feed case line for line.
    const Lines body = tail(generate(job, ui, "feed").lines, 9);
    EXPECT_EQ(body, tail(test::case_lines("worked_3d_feed"), 9));
}

TEST(Relief3d, PlusXRowsReturnAtTheSafeHeight) {
    Job job = test::worked_example_job();
    job.params.direction = 1;
    test::FakeUi ui;
    // Skipping 16 lines starts both at the first move, past the header and the set-up lines that
    // follow it.
    const Lines body = tail(generate(job, ui, "plusx").lines, 16);
    EXPECT_EQ(body, tail(test::case_lines("worked_3d_plusx"), 16));
}

TEST(Relief3d, UnnumberedCommaMarkedOutput) {
    Job job = test::worked_example_job();
    // Unnumbered, comma-marked output. Whole values lose their separator (Y0, G0 Z2), fractions
    // use the comma, and Z is rounded to three places.
    job.params.czy_gennrl = 0;
    job.params.znakpozdzies = 1;
    job.params.czykrpocalk = false;
    job.regional.decimal_separator = ',';
    test::FakeUi ui;
    const Lines lines = generate(job, ui, "comma").lines;
    EXPECT_EQ(lines[3], ";1 pixel=0,2 mm");
    EXPECT_EQ(lines[6], "; single sequence = 0,3 mm w osi Y");
    const Lines expected = {"Y0", "Z0", "X0,2", "X0,4 Z-0,996", "X0,4 Z-0,996", "Y0,2"};
    // Indices 16 to 21 are the first moves, the same places as in numbered output, since only the
    // N words are gone.
    EXPECT_EQ(Lines(lines.begin() + 16, lines.begin() + 22), expected);
    EXPECT_EQ(lines.back(), "M30");
    EXPECT_EQ(lines[12], "G0 Z2");
}

TEST(Relief3d, StartAndStopCodesFrameTheProgram) {
    Job job = test::worked_example_job();
    job.start_codes = {"M03 S12000", "G4 P2"};
    job.stop_codes.assign(300, "M05");  // longer than 255 lines: written whole
    test::FakeUi ui;
    const Lines lines = generate(job, ui, "codes").lines;
    // Start codes follow the nine header lines and take the next N numbers; G90 comes after them.
    EXPECT_EQ(lines[9], "N10 M03 S12000");
    EXPECT_EQ(lines[10], "N11 G4 P2");
    EXPECT_EQ(lines[11], "N12 G90");
    // The total is the 32 lines of the plain program, the two start codes and the 300 stop codes.
    // The stop codes come after the final lift G0 Z2 and before M30.
    ASSERT_EQ(lines.size(), 32u + 2 + 300);
    EXPECT_EQ(lines[32], "N33 G0 Z2.");
    EXPECT_EQ(lines[33], "N34 M05");
    EXPECT_EQ(lines[332], "N333 M05");
    EXPECT_EQ(lines[333], "N334 M30");
    EXPECT_TRUE(ui.last_kom().starts_with("Saved in file ")) << "the start codes start the spindle";
}

TEST(Relief3d, OneBrightnessWritesOnlyYAndFlushLines) {
    // Three rows of two equal pixels. Z is written once, then each row writes only its Y step and
    // its end point at the same depth.
    Job job = test::grey_job({{90, 90}, {90, 90}, {90, 90}});
    test::FakeUi ui;
    const Lines body = tail(generate(job, ui, "flat").lines, 16);
    const Lines expected = {
        "N17 Y0.",         "N18 Z-1.294",     "N19 X0.2 Z-1.294", "N20 Y0.2",
        "N21 X0. Z-1.294", "N22 Y0.4",        "N23 X0.2 Z-1.294", "N24 G0 Z2.",
        "N25 G0 X0. Y0.",  "N26 G01 X0. Y0.", "N27 G0 Z2.",       "N28 M30",
    };
    EXPECT_EQ(body, expected);
}

TEST(Relief3d, TwoPassesEachStartAtRowZero) {
    Job job = test::worked_example_job();
    job.params.czy1przebieg = false;
    job.params.z_maxgleb = -5;
    // With z_maxgleb -5 and maxgl1przeb 2 there are two passes, each reaching its share of -5.
    // Black goes to -2.5 then -5, and the grey pixel to -1.245 then -2.49.
    job.params.maxgl1przeb = 2;
    test::FakeUi ui;
    const Lines lines = generate(job, ui, "passes").lines;
    // The pass count is shown once. The first note belongs to the brightness test, which runs
    // before any pass.
    EXPECT_EQ(ui.shown, Lines{"Number sequence=2"});
    EXPECT_EQ(ui.koms.front(), "brightness testing");
    const Lines expected = {
        "N16 ; ******** course 1 / 2",
        "N17 Y0.",
        "N18 Z0.",
        "N19 X0.2",
        "N20 X0.4 Z-1.245",
        "N21 X0.4 Z-1.245",
        "N22 Y0.2",
        "N23 X0.4",
        "N24 Z-2.5",
        "N25 X0.2",
        "N26 X0. Z0.",
        "N27 X0. Z0.",
        "N28 G0 Z2.",
        "N29 G0 X0. Y0.",
        "N30 G01 X0. Y0.",
        "N31 ; ******** course 2 / 2",
        "N32 Y0.",
        "N33 Z0.",
        "N34 X0.2",
        "N35 X0.4 Z-2.49",
        "N36 X0.4 Z-2.49",
        "N37 Y0.2",
        "N38 X0.4",
        "N39 Z-5.",
        "N40 X0.2",
        "N41 X0. Z0.",
        "N42 X0. Z0.",
        "N43 G0 Z2.",
        "N44 G0 X0. Y0.",
        "N45 G01 X0. Y0.",
        "N46 G0 Z2.",
        "N47 M30",
    };
    // The comparison starts at the first pass's heading. Each pass ends with its return to X0 Y0,
    // and only the last is followed by the lift and M30.
    EXPECT_EQ(tail(lines, 15), expected);
    // Only each pass's end and the last lift are a rapid's points: the next pass's cuts are not,
    // so a table dump writes them as feed moves.
    const Ttabl_cnc& t = job.geometry.tabl_cnc;
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const pkt_cnc& p) { return p.typ == kTypRapid; }), 3);
}

// liczba_przebiegow gives 1 when one pass is asked for, when the depth is shallower than a pass,
// or when the pass depth is 0. wiersze_na_krok gives 1 unless the cutter is counted and the
// quotient is finite and at least 1.
TEST(Relief3dPlan, PassesAndRowsPerStep) {
    JobParams p;
    p.czy1przebieg = false;
    p.z_maxgleb = -5;
    EXPECT_EQ(liczba_przebiegow(p), 2);
    p.z_maxgleb = -1;
    EXPECT_EQ(liczba_przebiegow(p), 1);  // the quotient truncates to 0
    p.maxgl1przeb = 0;
    EXPECT_EQ(liczba_przebiegow(p), 1);
    p.czy1przebieg = true;
    p.z_maxgleb = -50;
    p.maxgl1przeb = 2;
    EXPECT_EQ(liczba_przebiegow(p), 1);
    EXPECT_EQ(wiersze_na_krok(p, 3), 1);  // cutter not taken into account
    p.czyuwzgl_frez = 1;
    EXPECT_EQ(wiersze_na_krok(p, 3), 14);  // 3 / 0.2 in extended precision lies below 15
    p.coile = 0;
    EXPECT_EQ(wiersze_na_krok(p, 3), 1);  // not finite
    p.coile = 5;
    EXPECT_EQ(wiersze_na_krok(p, 3), 1);  // below 1
    p.proc_rob_sr_freza = 30;
    p.coile = 0.2;
    EXPECT_EQ(wiersze_na_krok(p, szerokosc_sekwencji(p)), 4);  // l = 0.9
}

TEST(Relief3d, PassCountOfMinusOneShowsOne) {
    Job job = test::worked_example_job();
    job.params.czy1przebieg = false;
    job.params.z_maxgleb = -1;
    test::FakeUi ui;
    const Lines lines = generate(job, ui, "onepass").lines;
    // A depth of -1 truncates to zero passes, yet the count shown and the course heading both say
    // one.
    EXPECT_EQ(ui.shown, Lines{"Number sequence=1"});
    EXPECT_EQ(lines[15], "N16 ; ******** course 1 / 1");
}

TEST(Relief3d, CutterSamplingWalksEveryFourteenthRow) {
    std::vector<std::vector<int>> rows(40, std::vector<int>{255});
    rows[0][0] = 0;   // table row 39: sampled by the walk at row 28
    rows[39][0] = 0;  // table row 0
    Job job = test::grey_job(rows);
    // Forty one-pixel rows with the cutter counted walk 14 rows per step, as wiersze_na_krok shows
    // above. So rows 0, 14 and 28 are walked, at Y 0, 2.8 and 5.6.
    job.params.czyuwzgl_frez = 1;
    job.params.rodz_usredn_y = 2;  // lowest
    test::FakeUi ui;
    const Lines body = tail(generate(job, ui, "cutter").lines, 16);
    // Lowest averaging takes the darkest pixel of each walked row's band. Row 0 is black, rows 14
    // to 27 are white, and the band from 28 holds black row 39, so Z is -2, 0, then -2.
    const Lines expected = {
        "N17 Y0.",        "N18 Z-2.",        "N19 X0. Z-2.", "N20 Y2.8", "N21 X0.",      "N22 Z0.",
        "N23 X0. Z0.",    "N24 Y5.6",        "N25 X0.",      "N26 Z-2.", "N27 X0. Z-2.", "N28 G0 Z2.",
        "N29 G0 X0. Y0.", "N30 G01 X0. Y0.", "N31 G0 Z2.",   "N32 M30",
    };
    EXPECT_EQ(body, expected);
}

TEST(Relief3d, FrameAroundTheRelief) {
    // The 3D frame lifts to Z 2 and rapids to the corner 4 mm outside the 20 × 10 mm picture. It
    // then sets the feed, plunges to Z -2, cuts the rectangle and lifts.
    Job job = test::grey_job(std::vector<std::vector<int>>(50, std::vector<int>(100, 255)));
    job.params.czyramka = 1;
    test::FakeUi ui;
    const Lines lines = generate(job, ui, "frame").lines;
    const std::size_t n = lines.size();
    const Lines expected = {
        "; frame", "G0 Z2.", "G0 X-4. Y-4.", "F133",   "G01 Z-2.", "Y14.",
        "X24.",    "Y-4.",   "X-4.",         "G0 Z2.", "M30",
    };
    Lines frame;
    // Keeps each line's text after its first space, which drops the N numbers.
    for (std::size_t i = n - 11; i < n; ++i) frame.push_back(lines[i].substr(lines[i].find(' ') + 1));
    EXPECT_EQ(frame, expected);
    const Ttabl_cnc& t = job.geometry.tabl_cnc;
    // These are the pass's end at the safe height, then the corner at feed 400, then the same
    // corner at the frame's feed 133. Last comes the final corner at cutting depth, before the
    // lift.
    EXPECT_EQ(t[t.size() - 9], (pkt_cnc{{0, 0, 2}, 0, 400}));
    EXPECT_EQ(t[t.size() - 8], (pkt_cnc{{-4, -4, 2}, 0, 400}));
    EXPECT_EQ(t[t.size() - 7], (pkt_cnc{{-4, -4, 2}, 0, 133}));
    EXPECT_EQ(t[t.size() - 2], (pkt_cnc{{-4, -4, -2}, 0, 133}));
    // pmax's x and y come from the frame, not from the picture.
    EXPECT_EQ(job.geometry.pmax, (pktstl{24, 14, 2}));
}

TEST(Relief3d, FrameFeedFollowsTheSmallestFeedAndOffsetZeroHasNoDoubledSign) {
    Job job = test::grey_job({{255}});
    job.params.czyramka = 1;
    job.params.czyuwzglgl = 1;
    job.params.srfreza = 1;
    // One white pixel, a 1 mm cutter and odlramki -1 give a frame distance of 0 mm, which raises a
    // warning. With feed following depth on, the frame uses the smallest feed, 50.
    job.params.odlramki = -1;
    test::FakeUi ui;
    const Lines lines = generate(job, ui, "frame0").lines;
    const std::size_t n = lines.size();
    // N numbers run one ahead of the line index. The frame's corners lie on the pixel itself, X 0
    // to 0.2 and Y 0, written as 0. with no sign.
    EXPECT_EQ(lines[n - 9], "N" + std::to_string(n - 8) + " G0 X0. Y0.");
    EXPECT_EQ(lines[n - 8], "N" + std::to_string(n - 7) + " F50");
    EXPECT_EQ(lines[n - 5], "N" + std::to_string(n - 4) + " X0.2");
    EXPECT_EQ(lines[n - 4], "N" + std::to_string(n - 3) + " Y0.");
    bool warned = false;
    for (const auto& k : ui.koms) warned |= k.rfind("Frame distance 0 mm", 0) == 0;
    EXPECT_TRUE(warned);
}

TEST(Relief3d, DeepPointsWarnAtEveryPoint) {
    Job job = test::grey_job({{0, 0, 255}});
    // Each of the two black pixels below -1000 mm warns once, and the white one does not. The
    // depth is still written.
    job.params.z_maxgleb = -2000;
    test::FakeUi ui;
    const Lines body = tail(generate(job, ui, "deep").lines, 16);
    EXPECT_EQ(ui.messages, (Lines{"Z>1000 =-2000", "Z>1000 =-2000"}));
    EXPECT_EQ(body[1], "N18 Z-2000.");
}

TEST(Relief3d, AnalysisModeOneOnOneBrightnessStaysAtTheTop) {
    Job job = test::grey_job({{90, 90}, {90, 90}});
    // With rodz_anal 1 the brightest level maps to z_mingleb. A picture of one brightness has only
    // that level, so every point stays at Z 0.5.
    job.params.rodz_anal = 1;
    job.params.z_mingleb = 0.5;
    test::FakeUi ui;
    const Lines lines = generate(job, ui, "mode1flat").lines;
    EXPECT_EQ(lines[8], "N9 ;Strategy brightest->Z=0.5, darkest->Z=-2");
    const Lines expected = {"N17 Y0.", "N18 Z0.5", "N19 X0.2 Z0.5", "N20 Y0.2", "N21 X0. Z0.5"};
    EXPECT_EQ(Lines(lines.begin() + 16, lines.begin() + 21), expected);
}

TEST(Relief3d, NoPictureDoesNothing) {
    // A default Job has no picture, so nothing is written and no note is shown. The point put in
    // the table beforehand is left alone.
    Job job;
    test::FakeUi ui;
    const auto file = test::temp_folder("nopicture") / "out.cnc";
    job.geometry.tabl_cnc.push_back(pkt_cnc{});
    EXPECT_FALSE(generuj_ufrez(job, ui, file, test::fixed_time).written);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(job.geometry.tabl_cnc.size(), 1u);
    EXPECT_TRUE(ui.koms.empty());
}

TEST(Relief3d, CancelKeepsTheEarlierFile) {
    Job job = test::worked_example_job();
    const auto file = test::temp_folder("cancel") / "out.cnc";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs("old", f);
        std::fclose(f);
    }
    test::FakeUi ui;
    ui.cancel_after = 4;  // the brightness test uses two; cancelled after the third pixel's step
    EXPECT_THROW(generuj_ufrez(job, ui, file, test::fixed_time), Cancelled);
    EXPECT_EQ(read_file(file), "old");
    // The earlier file still holds its text, and it is the folder's only entry, so no partial
    // output is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
    EXPECT_EQ(job.geometry.tabl_cnc.size(), 5u);  // as far as it got
}

TEST(Relief3d, CancelDuringTheBrightnessTest) {
    Job job = test::worked_example_job();
    const auto file = test::temp_folder("cancel_test") / "out.cnc";
    test::FakeUi ui;
    // The very first event cancels, so no file is created and the folder stays empty.
    ui.cancel_after = 0;
    EXPECT_THROW(generuj_ufrez(job, ui, file, test::fixed_time), Cancelled);
    EXPECT_EQ(ui.events, 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::is_empty(file.parent_path()));
}

TEST(Relief3d, UnwritableFolderThrows) {
    Job job = test::worked_example_job();
    test::FakeUi ui;
    // A folder that does not exist makes the write throw Error.
    EXPECT_THROW(generuj_ufrez(job, ui, "/nonexistent-folder/out.cnc", test::fixed_time), Error);
}

}  // namespace
}  // namespace velkaro
