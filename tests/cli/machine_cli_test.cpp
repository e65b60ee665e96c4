// velkaro-cli time and --machine: the printed totals, passes, and a refused listing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "core/formats/gcode_moves.h"
#include "core/io/file_io.h"
#include "core/machine/machine_program.h"
#include "core/machine/time_model.h"
#include "core/relief/relief_fixture.h"
#include "support/scoped_threads.h"

namespace velkaro {
namespace {

struct CliResult {
    int status = -1;
    std::string out, err;
};

CliResult run_cli(const std::filesystem::path& dir, const std::string& args) {
    const std::string command =
        "cd '" + dir.string() + "' && LC_ALL=C '" + VELKARO_CLI + "' " + args + " > stdout.txt 2> stderr.txt";
    CliResult r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(dir / "stdout.txt");
    r.err = read_file(dir / "stderr.txt");
    return r;
}

void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// With $1=255 the controller does not pause at rest. $110=6000: the rapid reaches 100 mm/s at
// 200 mm/s² after 0.5 s and 25 mm, so 100 mm take 1.5 s. F1200 (20 mm/s): 0.1 s and 1 mm each
// way, 98 mm in 4.9 s: 5.1 s. The reversal stops the machine between the passes.
TEST(MachineCli, TimePrintsTotalCuttingRapidAndPasses) {
    const auto dir = test::temp_folder("cli_time");
    write(dir / "m.txt", "$1=255 (step idle delay)\r\n$110=6000.000 (x max rate, mm/min)\r\nok\r\n");
    write(dir / "a.cnc",
          "N1 G21\r\nN2 G0 X100\r\nN3 F1200\r\nN4 ; ******** przebieg 1 / 2\r\nN5 G1 X0\r\n"
          "; ******** course 2 / 2\r\nG1 X100\r\nG4 P2\r\nM30\r\n");
    for (const char* args : {"--machine m.txt time a.cnc", "time a.cnc --machine m.txt"}) {
        const CliResult r = run_cli(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(
            r.out,
            "total 0:00:14 (13.7 s)\ncutting 0:00:10 (10.2 s), 200.0 mm\nrapid 0:00:02 (1.5 s), 100.0 mm\n"
            "dwell 0:00:02 (2.0 s)\npass 1 / 2 0:00:05 (5.1 s)\npass 2 / 2 0:00:07 (7.1 s)\n");
    }
}

// The command reads the program in batches and never keeps it whole; its passes must still get
// the times of the whole program's estimate: each pass starts when the last move read before its
// line ends. Passes stand before any move, right after stops and zero-length moves, and far
// beyond one batch of moves.
TEST(MachineCli, PassTimesOfALongProgramMatchTheWholeEstimate) {
    const auto dir = test::temp_folder("cli_time_long");
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> coord(0, 50);
    std::string text = "G21 F900\n; ******** course 1 / 6\n";
    int pass = 1;
    for (int i = 0; i < 30000; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "G%d X%.4f Y%.4f Z%.3f\n", i % 7 == 0 ? 0 : 1, coord(rng),
                      coord(rng), -coord(rng) / 25);
        text += line;
        if (i % 5000 == 4999 && pass < 6) {
            if (pass % 2 == 0) text += "G1 X0 Y0 Z0\nM5\nM3\nG1 X0 Y0 Z0\n";  // a stop, then standing still
            text += "; ******** course " + std::to_string(++pass) + " / 6\n";
        }
    }
    write(dir / "a.cnc", text);

    // The reference: every move's end time from the whole stream, looked up by source line.
    const MoveStream stream = read_moves(text);
    std::vector<float> ends;
    const TimeEstimate e = estimate_time(stream, MachineProfile{}, &ends);
    std::vector<double> starts;
    std::uint32_t number = 0;
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        ++number;
        if (text.compare(at, 11, "; ******** ") != 0) continue;
        const auto it = std::lower_bound(stream.moves.begin(), stream.moves.end(), number,
                                         [](const MachineMove& m, std::uint32_t l) { return m.line < l; });
        starts.push_back(
            it == stream.moves.begin() ? 0.0 : ends[static_cast<std::size_t>(it - stream.moves.begin()) - 1]);
    }
    ASSERT_EQ(starts.size(), 6u);
    std::string want = "total " + duration_text(e.total_s) + "\ncutting " + duration_text(e.cutting_s) + ", ";
    char mm[64];
    std::snprintf(mm, sizeof mm, "%.1f mm\nrapid ", e.cutting_mm);
    want += mm + duration_text(e.rapid_s);
    std::snprintf(mm, sizeof mm, ", %.1f mm\n", e.rapid_mm);
    want += mm;
    for (std::size_t i = 0; i < starts.size(); ++i)
        want += "pass " + std::to_string(i + 1) + " / 6 " +
                duration_text((i + 1 < starts.size() ? starts[i + 1] : e.total_s) - starts[i]) + "\n";

    for (const char* threads : {"1", "2"}) {  // with two, the lines are read on a second thread
        SCOPED_TRACE(threads);
        const test::ScopedThreads scoped(threads);
        const CliResult r = run_cli(dir, "time a.cnc");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, want);
    }
}

TEST(MachineCli, MalformedListingIsRefusedWithItsLine) {
    const auto dir = test::temp_folder("cli_time_bad");
    write(dir / "m.txt", "$0=10\n$120=fast\n");
    write(dir / "a.cnc", "G1 X1 F100\n");
    const CliResult r = run_cli(dir, "time a.cnc --machine m.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("m.txt: line 2: $120='fast' is not a valid acceleration (mm/s² above 0)"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

// A file without a feed word: its feed moves are refused by the controller, and the estimate
// says so before its figures instead of showing a cutting length of 0 as if that were all.
TEST(MachineCli, TimeReportsTheLinesTheControllerWouldRefuse) {
    const auto dir = test::temp_folder("cli_time_refused");
    write(dir / "m.txt", "$1=0\n");
    write(dir / "a.cnc", "G0 Z5\nG0 X0 Y0\nG1 Z-1\nG1 X10\nG1 Y10\nG0 Z5\n");
    const CliResult r = run_cli(dir, "time a.cnc --machine m.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "3 lines GRBL would refuse were skipped, the first line 3: G1 without a feed rate");
    EXPECT_NE(r.out.find("cutting 0:00:00 (0.0 s), 0.0 mm"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace velkaro
