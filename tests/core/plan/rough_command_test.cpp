// The roughing program as written: its lines, its modal words, its agreement with the plan, and the
// pictures that give nothing to rough.
#include "core/plan/rough_command.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/formats/gcode_moves.h"
#include "core/io/file_io.h"
#include "core/relief/relief_fixture.h"
#include "core/relief/relief_plan.h"
#include "core/text/error.h"
#include "support/rs274.h"

namespace velkaro {
namespace {

// A 48 x 40 picture at 0.25 mm a pixel: a dark disc (deep) on a light plate with a darker band.
Job disc_job() {
    std::vector<std::vector<int>> rows(40, std::vector<int>(48));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            const int dx = x - 20, dy = y - 18;
            // Pixels within 10 of (20, 18), a 2.5 mm radius at 0.25 mm a pixel, are 0; outside it,
            // columns past 36 are 120 and the rest 230. For example, (20, 18) gives 0, and (40, 5)
            // gives 400 + 169 ≥ 100, so 120.
            rows[y][x] = dx * dx + dy * dy < 100 ? 0 : (x > 36 ? 120 : 230);
        }
    Job job = test::grey_job(rows);
    // These settings feed the header lines checked below: a flat 2 mm cutter, and a 0.8 mm
    // stepover read as millimetres because the percent flag is off.
    job.params.coile = 0.25;
    job.params.z_maxgleb = -5;
    job.params.rough_tool = CutterChoice{ToolShape::flat, 2, 90};
    job.params.rough_stepover = 0.8;
    job.params.rough_stepover_percent = false;
    return job;
}

TEST(RoughCommand, WrittenProgramCarriesThePlanWithModalWordsAndFeeds) {
    // The same job is written with line numbers on and off, and every check below must hold for
    // both.
    for (const bool numbered : {true, false}) {
        Job job = disc_job();
        job.params.czy_gennrl = numbered ? 1 : 0;
        job.start_codes = {"M03 S12000"};
        job.stop_codes = {"M05"};
        test::FakeUi ui;
        const auto file = test::temp_folder("rough_command") / "disc_rough.cnc";
        const RoughResult r = write_roughing(job, ui, file, test::fixed_time);
        ASSERT_TRUE(r.written);
        const std::vector<std::string> lines = test::file_lines(file);
        ASSERT_EQ(lines.size(), r.lines);
        // Numbering as the setting says, every line.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string n = "N" + std::to_string(i + 1) + " ";
            // rfind at position 0 is a prefix test: line i must start with "N" and i + 1 only when
            // numbered, so the numbers run N1, N2, ... with no gaps.
            EXPECT_EQ(lines[i].rfind(n, 0) == 0, numbered) << lines[i];
        }
        auto body = [&](std::size_t i) {
            // Drops the "Nk " prefix up to the first space, so both runs are compared on the same
            // text.
            return numbered ? lines[i].substr(lines[i].find(' ') + 1) : lines[i];
        };
        EXPECT_EQ(body(0).rfind(";KYV V.", 0), 0u);
        std::size_t at = 0;
        while (at < lines.size() && body(at)[0] == ';') ++at;
        ASSERT_LT(at + 4, lines.size());
        const std::string header = read_file(file);
        EXPECT_NE(header.find("; roughing cutter: flat 2 mm"), std::string::npos);
        // Layers at -2, -4 and then -4.7, which is the 5 mm depth less the 0.3 mm stock left.
        EXPECT_NE(header.find("; layers: 3 of 2 mm, deepest Z=-4.7"), std::string::npos);
        EXPECT_NE(header.find("; stepover: 0.8 mm"), std::string::npos);
        EXPECT_NE(header.find("; stock to leave: 0.3 mm"), std::string::npos);
        // After the header come the start codes, absolute mode, millimetres and a rapid to the
        // safe Z.
        EXPECT_EQ(body(at), "M03 S12000");
        EXPECT_EQ(body(at + 1), "G90");
        EXPECT_EQ(body(at + 2), "G21");
        EXPECT_EQ(body(at + 3), "G0 Z2.");
        EXPECT_EQ(body(lines.size() - 1), "M30");
        EXPECT_EQ(body(lines.size() - 2), "M05");
        // A motion word exactly where the mode changes, and F on the first feed move.
        bool rapid = true, fed = false;
        // Runs from that first G0 up to just before the stop codes and M30; rapid starts true to
        // match that G0.
        for (std::size_t i = at + 3; i + 2 < lines.size(); ++i) {
            const std::string b = body(i);
            const bool g0 = b.rfind("G0 ", 0) == 0, g1 = b.rfind("G1 ", 0) == 0;
            if (g0) {
                // A G0 may appear only where the mode was feed, except for the first move.
                EXPECT_FALSE(rapid && i > at + 3) << b;
            }
            if (g1) {
                // Likewise, a G1 may appear only where the mode was rapid.
                EXPECT_TRUE(rapid) << b;
            }
            if (!g0 && !g1) {
                // Lines without a motion word continue the current mode and must start with an
                // axis word.
                EXPECT_TRUE(b[0] == 'X' || b[0] == 'Y' || b[0] == 'Z') << b;
            }
            if (g0) rapid = true;
            if (g1) {
                rapid = false;
                if (!fed) {
                    // Only the first G1 must carry F; later feed moves are not checked for it.
                    EXPECT_NE(b.find(" F"), std::string::npos) << b;
                }
                fed = true;
            }
        }
        // The file read back as the controller reads it is the plan, move for move.
        const MoveStream s = read_moves_file(file);
        const std::vector<PlanMove>& plan = r.plan.path.moves;
        ASSERT_GE(s.moves.size(), plan.size());
        // The parsed stream holds the plan, the moves before it and one final lift after it; with
        // 3 extra moves, skip is 2.
        const std::size_t skip =
            s.moves.size() - plan.size() - 1;  // the lift and travel first, the last lift
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const MachineMove& m = s.moves[skip + i];
            EXPECT_NEAR(m.x_mm, plan[i].x, 1e-9);
            EXPECT_NEAR(m.y_mm, plan[i].y, 1e-9);
            EXPECT_NEAR(m.z_mm, plan[i].z, 1e-9);
            EXPECT_EQ(m.rapid != 0, plan[i].rapid());
            if (!plan[i].rapid()) {
                // Feed is stored per setting and found through the move's setting index.
                EXPECT_EQ(s.settings[m.setting].feed_mm_per_min, plan[i].feed);
            }
        }
        // The final lift ends at the 2 mm safe height of the opening G0 Z2.
        EXPECT_EQ(s.moves.back().z_mm, 2);
        EXPECT_EQ(ui.last_kom(), "Saved in file " + file.string());
    }
}

TEST(RoughCommand, AllWhitePictureWritesNoFileAndSaysWhy) {
    Job job = test::grey_job(std::vector<std::vector<int>>(10, std::vector<int>(12, 255)));
    test::FakeUi ui;
    const auto file = test::temp_folder("rough_white") / "white_rough.cnc";
    // Removing any earlier file makes the exists check below reflect only this run.
    std::filesystem::remove(file);
    try {
        write_roughing(job, ui, file, test::fixed_time);
        ADD_FAILURE() << "wrote a roughing of a white picture";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Nothing to rough"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    Job empty;
    // An empty job must return unwritten rather than throw.
    EXPECT_FALSE(write_roughing(empty, ui, file, test::fixed_time).written);
}

TEST(RoughCommand, Rs274AcceptsTheRoughing) {
    if (!std::filesystem::exists("/usr/bin/rs274")) GTEST_SKIP() << "LinuxCNC's rs274 is not installed";
    const auto dir = test::temp_folder("rough_rs274");
    for (const ToolShape shape : {ToolShape::flat, ToolShape::ball}) {
        Job job = disc_job();
        job.params.rough_tool.shape = shape;
        job.start_codes = {"M03 S10000"};
        job.stop_codes = {"M05"};
        test::FakeUi ui;
        const auto file = dir / (shape == ToolShape::flat ? "flat.cnc" : "ball.cnc");
        write_roughing(job, ui, file, test::fixed_time);
        const auto log = dir / "rs274.log";
        // Both streams go to the log, so a nonzero exit prints the interpreter's messages.
        const std::string command = test::rs274_command(dir, file) + " > '" + log.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << read_file(log);
    }
}

}  // namespace
}  // namespace velkaro
