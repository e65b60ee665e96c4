// velkaro-cli time and --machine: the printed totals, passes, and a refused listing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "core/io/file_io.h"
#include "core/relief/relief_fixture.h"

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

TEST(MachineCli, MalformedListingIsRefusedWithItsLine) {
    const auto dir = test::temp_folder("cli_time_bad");
    write(dir / "m.txt", "$0=10\n$120=fast\n");
    write(dir / "a.cnc", "G1 X1 F100\n");
    const CliResult r = run_cli(dir, "time a.cnc --machine m.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("m.txt: line 2: $120='fast' is not a number above 0"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace velkaro
