// The program behind the toolpath: points mapped to moves by line, times at points, the texts,
// and the commands that leave the time in the description field.
#include "core/machine/machine_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/formats/gcode_moves.h"
#include "core/formats/gcode_table.h"
#include "core/machine/machining_commands.h"
#include "core/machine/time_model.h"
#include "core/relief/relief_fixture.h"
#include "core/text/error.h"
#include "support/fake_ui.h"
#include "support/fixed_time.h"

namespace velkaro {
namespace {

TEST(MachineProgram, TablePointsTakeTheTimeOfTheLastMoveAtOrBeforeTheirLine) {
    Geometry g;
    // Two points from before the program, then points after lines 1, 2, 3 (no move) and 4.
    g.tabl_cnc.resize(6);
    const MoveStream s = read_moves("G0 X100\nG1 X0 F1200\n(comment)\nG1 X0.2\n");
    std::vector<float> ends;
    estimate_time(s, MachineProfile{}, &ends);
    // The 2 covers the two table points before the program, which take time 0. The line list
    // gives, for each later point, the line it comes after.
    set_machine_program(g, MachineProfile{}, s, 2, {1, 2, 3, 4});
    const double want[] = {0, 0, ends[0], ends[1], ends[1], ends[2]};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(*machining_time_at(g, i), want[i], 1e-6) << i;
    // Past the last point there is no time at all.
    EXPECT_FALSE(machining_time_at(g, 6));
    EXPECT_NEAR(*machining_total(g), ends[2] + 0.05, 1e-6) << "the idle delay, twice, at the end";

    MachineProfile slow;
    slow.rate_x = 1000;
    // A rate_x of 1000 slows the line-1 rapid to X100, and estimate_machine_program finds the
    // times again from the program already held in g.
    estimate_machine_program(g, slow);
    EXPECT_GT(*machining_time_at(g, 2), want[2]) << "a slower machine takes longer for the same rapid";

    g.program = {};
    // Clearing the program clears both the total and the time of each point.
    EXPECT_FALSE(machining_total(g));
    EXPECT_FALSE(machining_time_at(g, 0));
}

TEST(MachineProgram, PointsOfOneLineTakeThatLinesLastMovesInOrder) {
    // An arc's chord points each take their own chord; the one point of G28 X5 its second move.
    const auto file = test::temp_folder("machine_program_arc") / "arc.cnc";
    const std::string text = "G1 X10 Y0 F600\nG2 X10 Y0 I-10\nG28 X5\n";
    std::ofstream(file, std::ios::binary) << text;
    Geometry g;
    std::vector<std::uint32_t> lines;
    // Both readers get the same 0.5 arc tolerance, so the arc breaks into the same chords in the
    // table and in the moves.
    wczytaj_cnc_plik(file, g, {}, &lines, 0.5);
    const MoveStream s = read_moves(text, 0.5);
    // G28 X5 gives two moves but only one table point, hence one move more than points.
    ASSERT_EQ(s.moves.size(), g.tabl_cnc.size() + 1);
    set_machine_program(g, MachineProfile{}, s, 0, lines);
    std::vector<std::uint32_t> want(g.tabl_cnc.size());
    for (std::size_t i = 0; i < want.size(); ++i) want[i] = static_cast<std::uint32_t>(i);
    // Each point takes the move of the same index, except the last, which takes the second G28
    // move, the last of all.
    want.back() = static_cast<std::uint32_t>(s.moves.size() - 1);
    EXPECT_EQ(g.program.stream.move_of_table_point, want);
}

// The clock rounds to whole seconds with tenths beside it, and the line rounds to minutes. So
// 11560.4 s (192.67 min) reads 3 h 13 min, 11549 s (192.48 min) reads 3 h 12 min, and 3599.7 s
// reads 1 h 0 min. Under a minute only seconds show.
TEST(MachineProgram, TimeTexts) {
    const struct {
        double seconds;
        const char* clock;
        const char* line;
    } cases[] = {
        {11560.4, "3:12:40 (11560.4 s)", "Machining time \u2248 3 h 13 min"},
        {11549.0, "3:12:29 (11549.0 s)", "Machining time \u2248 3 h 12 min"},
        {725.2, "0:12:05 (725.2 s)", "Machining time \u2248 12 min"},
        {40.26, "0:00:40 (40.3 s)", "Machining time \u2248 40 s"},
        {3599.7, "1:00:00 (3599.7 s)", "Machining time \u2248 1 h 0 min"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(duration_text(c.seconds), c.clock);
        EXPECT_EQ(machining_time_line("Machining time \u2248", c.seconds), c.line);
    }
}

TEST(MachineProgram, TableOfAPlotterFileRunsPenUpAsRapidAndPenDownAtItsFeed) {
    const Ttabl_cnc table = {
        {{10, 0, 0}, kTypJump, 0}, {{20, 0, 0}, kTypFeed, 0}, {{20, 5, 0}, kTypFeed, 300}};
    // Pen-up points become rapids, a feed of 0 takes the 400 given, and a point's own 300 is kept.
    const MoveStream s = moves_of_table(table, 400);
    ASSERT_EQ(s.moves.size(), 3u);
    EXPECT_EQ(s.moves[0].mode(), MotionMode::rapid);
    EXPECT_EQ(s.settings[s.moves[1].setting].feed_mm_per_min, 400);
    EXPECT_EQ(s.settings[s.moves[2].setting].feed_mm_per_min, 300);
    EXPECT_EQ(s.move_of_table_point, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(MachiningCommands, ConversionAndImportShowTheTimeAndMapEveryPoint) {
    const auto dir = test::temp_folder("machining_commands");
    Job job = test::worked_example_job();
    test::FakeUi ui;
    // The fixed time makes the run repeatable, and the last description line must start with the
    // time text.
    const ReliefResult r = generuj_ufrez_timed(job, ui, dir / "a.cnc", test::fixed_time);
    ASSERT_TRUE(r.written);
    ASSERT_FALSE(ui.opis.empty());
    EXPECT_EQ(ui.opis.back().rfind("Machining time \u2248 ", 0), 0u) << ui.opis.back();
    const Geometry& g = job.geometry;
    ASSERT_TRUE(machining_total(g));
    double before = 0;
    // Times may stay equal from one point to the next but must never fall.
    for (std::size_t i = 0; i < g.tabl_cnc.size(); ++i) {
        const double t = *machining_time_at(g, i);
        EXPECT_GE(t, before) << "times grow along the toolpath, point " << i;
        before = t;
    }
    EXPECT_LE(before, *machining_total(g));

    // The same file imported: the same total, every point mapped.
    const double total = *machining_total(g);
    Job imported;
    test::FakeUi ui2;
    // Reading the written file back must give the same total and a move for every point, with the
    // import's OK above the time line.
    import_cnc_timed(imported, ui2, dir / "a.cnc");
    ASSERT_TRUE(machining_total(imported.geometry));
    EXPECT_DOUBLE_EQ(*machining_total(imported.geometry), total);
    EXPECT_EQ(ui2.opis.back(), "OK\n" + ui.opis.back()) << "the import's own text stays above";
    EXPECT_EQ(imported.geometry.program.stream.move_of_table_point.size(), imported.geometry.tabl_cnc.size());

    // A file that cannot be read changes nothing and shows no time.
    test::FakeUi ui3;
    // A missing file must add no line starting with Machining.
    import_cnc_timed(imported, ui3, dir / "missing.cnc");
    EXPECT_TRUE(std::none_of(ui3.opis.begin(), ui3.opis.end(),
                             [](const std::string& s) { return s.rfind("Machining", 0) == 0; }));
}

// Reading a large program back reports on the gauge and stops at a cancel, which reaches the
// caller: the written file and the toolpath stay, with no program and no time; the reading alone
// stops at once too.
TEST(MachiningCommands, ReadingBackShowsProgressAndACancelKeepsTheToolpathWithoutAProgram) {
    const auto dir = test::temp_folder("machining_read_back");
    // A 300 by 400 grey image with varied values gives a large program to read back.
    std::vector<std::vector<int>> rows(300, std::vector<int>(400));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) rows[y][x] = (x * 7 + y * 3) % 256;
    // A negative cancel_after lets the run finish and write the file; otherwise the run must end
    // in Cancelled.
    const auto run = [&](int cancel_after, test::FakeUi& ui) {
        Job job = test::grey_job(rows);
        ui.cancel_after = cancel_after;
        if (cancel_after < 0) {
            const ReliefResult r = generuj_ufrez_timed(job, ui, dir / "big.cnc", test::fixed_time);
            EXPECT_TRUE(r.written);
        } else {
            EXPECT_THROW(generuj_ufrez_timed(job, ui, dir / "big.cnc", test::fixed_time), Cancelled);
        }
        return job;
    };
    test::FakeUi whole;
    const Job done = run(-1, whole);
    ASSERT_TRUE(machining_total(done.geometry));
    EXPECT_EQ(whole.gauge_maximum, 1000) << "the reading back is the last thing on the gauge";
    ASSERT_FALSE(whole.gauge_positions.empty());
    EXPECT_GT(whole.gauge_positions.back(), 0);

    // Stops at the reading's first report: the gauge counts to 1000 there.
    struct StopWhileReadingBack : test::FakeUi {
        // Returning true is taken as the stop request. It comes only once the gauge counts to 1000
        // and shows a position above 0, so the file is already written.
        bool process_events() override {
            test::FakeUi::process_events();
            return gauge_maximum == 1000 && !gauge_positions.empty() && gauge_positions.back() > 0;
        }
    } stopped;
    const Job cancelled = run(0, stopped);
    EXPECT_FALSE(machining_total(cancelled.geometry));
    // The cancelled run keeps a toolpath of the same size as the finished run, the file stays, and
    // no time line is shown.
    EXPECT_EQ(cancelled.geometry.tabl_cnc.size(), done.geometry.tabl_cnc.size());
    EXPECT_TRUE(std::filesystem::exists(dir / "big.cnc"));
    EXPECT_TRUE(std::none_of(stopped.opis.begin(), stopped.opis.end(),
                             [](const std::string& s) { return s.rfind("Machining", 0) == 0; }));

    int reports = 0;
    // Here the reader runs alone: the first report throws Cancelled, and a count of one shows
    // nothing was reported after it.
    EXPECT_THROW(read_moves_file(dir / "big.cnc", kArcToleranceMm,
                                 [&](double share) {
                                     EXPECT_GT(share, 0);
                                     EXPECT_LE(share, 1);
                                     if (++reports == 1) throw Cancelled();
                                 }),
                 Cancelled);
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace velkaro
