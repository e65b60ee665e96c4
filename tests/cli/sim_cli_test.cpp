// velkaro-cli simulate: the report's lines, the carved files and the refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>

#include "core/io/file_io.h"
#include "core/relief/relief_fixture.h"

namespace velkaro {
namespace {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

CliRun run_cli(const std::filesystem::path& dir, const std::string& args) {
    std::FILE* f = std::fopen((dir / "kyv.ini").c_str(), "wb");
    std::fputs("[param]\r\n", f);
    std::fclose(f);
    std::fclose(std::fopen((dir / "codes.txt").c_str(), "wb"));
    const std::string command = "cd '" + dir.string() + "' && LC_ALL=C '" + VELKARO_CLI +
                                "' --settings kyv.ini --start-codes codes.txt --stop-codes codes.txt " +
                                args + " > stdout.txt 2> stderr.txt";
    CliRun r;
    const int raw = std::system(command.c_str());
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
    ASSERT_EQ(xyz.size(), 33u);
    EXPECT_EQ(xyz[0], "-0.500 -0.500 0.000");      // the corner only the rim reaches
    EXPECT_EQ(xyz[11 + 1], "0.000 0.000 -1.000");  // the groove
    EXPECT_EQ(xyz[11 + 9], "4.000 0.000 -2.000");  // under the rapid
}

TEST(SimulateCli, NoShapeSimulatesABall) {
    const auto dir = test::temp_folder("cli_simulate_ball");
    write_text(dir / "hole.cnc", "G1 X1 Y1 Z-1 F100\n");
    const CliRun r = run_cli(dir, "simulate hole.cnc");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "cutter ball 3 mm (tool_shape=none: simulated as a ball)");
}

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

// Every edge of a closed, consistently oriented solid is used once in each direction.
TEST(SimulateCli, CarvedSolidAndDeviationAgainstTheTarget) {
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
    ASSERT_GE(stl.size(), 84u);
    std::uint32_t count = 0;
    std::memcpy(&count, stl.data() + 80, 4);
    ASSERT_EQ(stl.size(), 84 + 50ull * count);
    using Corner = std::array<float, 3>;
    std::map<std::pair<Corner, Corner>, int> edges;
    for (std::uint32_t k = 0; k < count; ++k) {
        Corner v[3];
        for (int c = 0; c < 3; ++c) std::memcpy(v[c].data(), stl.data() + 84 + 50 * k + 12 + 12 * c, 12);
        for (int c = 0; c < 3; ++c) ++edges[{v[c], v[(c + 1) % 3]}];
    }
    for (const auto& [edge, uses] : edges) {
        ASSERT_EQ(uses, 1) << "an edge used twice in one direction";
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << "an open edge";
    }
    EXPECT_EQ(read_file(dir / "dev.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace velkaro
