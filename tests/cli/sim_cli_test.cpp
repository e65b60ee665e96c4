// velkaro-cli simulate: the report's lines, the carved files and the refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "core/io/file_io.h"
#include "core/relief/relief_fixture.h"

namespace velkaro {
namespace {

// status stays -1 when the shell did not exit normally.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Each call rewrites a settings file holding only "[param]" and an empty code file, so a run
// depends only on args. LC_ALL=C fixes the number format. VELKARO_THREADS is passed only when
// threads is given. stdout and stderr go to files that are read back afterwards.
CliRun run_cli(const std::filesystem::path& dir, const std::string& args, const std::string& threads = "") {
    std::FILE* f = std::fopen((dir / "kyv.ini").c_str(), "wb");
    std::fputs("[param]\r\n", f);
    std::fclose(f);
    std::fclose(std::fopen((dir / "codes.txt").c_str(), "wb"));
    const std::string command = "cd '" + dir.string() + "' && LC_ALL=C " +
                                (threads.empty() ? "" : "VELKARO_THREADS=" + threads + " ") + "'" +
                                VELKARO_CLI +
                                "' --settings kyv.ini --start-codes codes.txt --stop-codes codes.txt " +
                                args + " > stdout.txt 2> stderr.txt";
    CliRun r;
    const int raw = std::system(command.c_str());
    // WEXITSTATUS is meaningful only after WIFEXITED confirms a normal exit.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(dir / "stdout.txt");
    r.err = read_file(dir / "stderr.txt");
    return r;
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

// A groove along X at -1 with a 1 mm flat cutter, then a rapid 1 mm below its floor.
TEST(SimulateCli, ReportLines) {
    const auto dir = test::temp_folder("cli_simulate");
    write_text(dir / "groove.cnc", "G90\nG0 Z5\nG1 Z-1 F200\nG1 X4\nG0 Z-2\nG0 Z5\nM30\n");
    const CliRun r = run_cli(dir, "simulate groove.cnc --tool flat:1 --cell 0.5 --xyz carved.xyz");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "cutter flat 1 mm\n"
              "cells 11 x 3 at 0.5 mm\n"
              "rapid into stock: line 5, 1.000 mm deep\n");
    const std::vector<std::string> xyz = test::file_lines(dir / "carved.xyz");
    // There are 11 x 3 = 33 points, with X varying fastest. Index 11+1 is row 1, column 1, which
    // is (0, 0). Index 11+9 is X = -0.5 + 9 x 0.5 = 4.0.
    ASSERT_EQ(xyz.size(), 33u);
    EXPECT_EQ(xyz[0], "-0.500 -0.500 0.000");      // the corner only the rim reaches
    EXPECT_EQ(xyz[11 + 1], "0.000 0.000 -1.000");  // the groove
    EXPECT_EQ(xyz[11 + 9], "4.000 0.000 -2.000");  // under the rapid
}

// The minimal settings give no tool shape and no --tool is passed, so the report names a 3 mm
// ball. Only the first report line is checked.
TEST(SimulateCli, NoShapeSimulatesABall) {
    const auto dir = test::temp_folder("cli_simulate_ball");
    write_text(dir / "hole.cnc", "G1 X1 Y1 Z-1 F100\n");
    const CliRun r = run_cli(dir, "simulate hole.cnc");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "cutter ball 3 mm (tool_shape=none: simulated as a ball)");
}

// Each refusal exits with status 1 and names its cause on stderr. The last check shows the refused
// --deviation run wrote no d.png.
TEST(SimulateCli, Refusals) {
    const auto dir = test::temp_folder("cli_simulate_refused");
    write_text(dir / "hole.cnc", "G1 X1 Y1 Z-1 F100\n");
    write_text(dir / "empty.cnc", "G90\n");
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"simulate hole.cnc --tool cone:3", "--tool 'cone:3' is not a cutter"},
        {"simulate hole.cnc --tool v:180:3", "is not a cutter"},
        {"simulate hole.cnc --cell 0", "--cell must be above 0 mm"},
        {"simulate hole.cnc --deviation d.png", "--deviation needs --target PICTURE"},
        {"simulate empty.cnc", "no moves"},
        {"simulate missing.cnc", "missing.cnc"},
    };
    for (const auto& c : cases) {
        const CliRun r = run_cli(dir, c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "d.png"));
}

// The refused lines are reported before the refusal of a program left without moves.
TEST(SimulateCli, ReportsTheLinesTheControllerWouldRefuse) {
    const auto dir = test::temp_folder("cli_simulate_no_feed");
    write_text(dir / "export.cnc", "G0 Z5\nG0 X0 Y0\nG1 Z-1\nG1 X10\n");
    const CliRun r = run_cli(dir, "simulate export.cnc --tool flat:1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "2 lines GRBL would refuse were skipped, the first line 3: G1 without a feed rate");
}

// The arcs are cut into chords by the arc tolerance of the machine given with --machine.
TEST(SimulateCli, ArcsFollowTheMachinesArcTolerance) {
    // This is a full circle of radius 5 around the origin. The run without --machine must match
    // the one with $12=0.002, so 0.002 mm is the tolerance used when no machine is given.
    const auto dir = test::temp_folder("cli_simulate_arc");
    write_text(dir / "arc.cnc", "G0 X5 Y0 Z1\nG1 Z-1 F300\nG2 X5 Y0 I-5 J0\n");
    write_text(dir / "coarse.txt", "$12=0.5\n");
    write_text(dir / "default.txt", "$12=0.002\n");
    std::string xyz[3];
    const char* machines[] = {"", "--machine default.txt ", "--machine coarse.txt "};
    for (int k = 0; k < 3; ++k) {
        const CliRun r =
            run_cli(dir, std::string(machines[k]) + "simulate arc.cnc --tool flat:1 --cell 0.1 --xyz c.xyz");
        ASSERT_EQ(r.status, 0) << r.err;
        xyz[k] = read_file(dir / "c.xyz");
    }
    EXPECT_EQ(xyz[0], xyz[1]);
    EXPECT_NE(xyz[0], xyz[2]) << "chords up to 0.5 mm inside the circle cut elsewhere";
}

// One thread or two: the same carved surface and report on over 200 rows, with a rapid into
// the stock across the rows where the grid is split.
TEST(SimulateCli, OneAndTwoThreadsCarveTheSame) {
    // 221 zigzag rows 0.1 mm apart have depths that vary with a sine. The final rapid at Z-0.2
    // runs diagonally from (-2,0) to (-3,22) across every row. At 0.05 mm cells the grid has over
    // 400 rows to divide between threads.
    const auto dir = test::temp_folder("cli_simulate_threads");
    std::string program = "G0 Z1\nG1 Z-0.5 F600\n";
    for (int row = 0; row <= 220; ++row) {
        const double y = row * 0.1;
        program += "G1 X" + std::string(row % 2 ? "0" : "6") + " Y" + std::to_string(y) + " Z" +
                   std::to_string(-0.5 - 0.3 * std::sin(row * 0.2)) + "\n";
        program += "G1 Y" + std::to_string(y + 0.1) + "\n";
    }
    program += "G0 Z1\nG0 X-2 Y0\nG0 Z-0.2\nG0 X-3 Y22\n";
    write_text(dir / "rows.cnc", program);
    std::string out[2], xyz[2];
    for (int k = 0; k < 2; ++k) {
        const CliRun r =
            run_cli(dir, "simulate rows.cnc --tool ball:1 --cell 0.05 --xyz c.xyz", k == 0 ? "1" : "2");
        ASSERT_EQ(r.status, 0) << r.err;
        out[k] = r.out;
        xyz[k] = read_file(dir / "c.xyz");
    }
    // The rapid must actually be reported, so the equality checks are not comparing two reports
    // that both lack it.
    EXPECT_NE(out[0].find("rapid into stock"), std::string::npos) << out[0];
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ(xyz[0], xyz[1]);
}

// Every edge of a closed, consistently oriented solid is used once in each direction.
TEST(SimulateCli, CarvedSolidAndDeviationAgainstTheTarget) {
    // relief3d first turns the picture into a program, and the simulation then compares its
    // carving against that same picture.
    const auto dir = test::temp_folder("cli_simulate_target");
    std::filesystem::copy_file(std::string(VELKARO_TEST_DATA) + "/../cases/worked_3d/picture.bmp",
                               dir / "face.bmp");
    ASSERT_EQ(run_cli(dir, "relief3d face.bmp -o face.cnc").status, 0);
    const CliRun r = run_cli(dir, "simulate face.cnc --target face.bmp -o carved.stl --deviation dev.png");
    ASSERT_EQ(r.status, 0) << r.err;
    // The 3 mm ball stands in for no shape: 3 x 2 pixels at 0.2 mm widened by 1.5 mm.
    EXPECT_NE(r.out.find("\ncells 19 x 18 at 0.2 mm\n"), std::string::npos) << r.out;
    for (const char* line : {"\ngouge max ", "\nleft max ", "\nmean deviation ", "\nwithin 0.05 mm "})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;

    const std::string stl = read_file(dir / "carved.stl");
    // A binary STL has an 80-byte header, a 4-byte triangle count, and 50 bytes per triangle: a
    // 12-byte normal, three 12-byte corners and 2 spare bytes. Corner c of triangle k is therefore
    // at 84 + 50k + 12 + 12c.
    ASSERT_GE(stl.size(), 84u);
    std::uint32_t count = 0;
    std::memcpy(&count, stl.data() + 80, 4);
    ASSERT_EQ(stl.size(), 84 + 50ull * count);
    using Corner = std::array<float, 3>;
    std::map<std::pair<Corner, Corner>, int> edges;
    for (std::uint32_t k = 0; k < count; ++k) {
        Corner v[3];
        for (int c = 0; c < 3; ++c) std::memcpy(v[c].data(), stl.data() + 84 + 50 * k + 12 + 12 * c, 12);
        // Each triangle adds its three directed edges in corner order.
        for (int c = 0; c < 3; ++c) ++edges[{v[c], v[(c + 1) % 3]}];
    }
    // In a closed, consistently oriented solid each directed edge occurs once and its reverse
    // exists too.
    for (const auto& [edge, uses] : edges) {
        ASSERT_EQ(uses, 1) << "an edge used twice in one direction";
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << "an open edge";
    }
    // Bytes 1 to 3 of a PNG signature spell "PNG".
    EXPECT_EQ(read_file(dir / "dev.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace velkaro
