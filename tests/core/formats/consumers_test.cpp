// Real consumers read the files we write: admesh (STL), assimp (PLY), hp2xx (HPGL), rs274 (G-code).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>

#include "core/formats/gcode_table.h"
#include "core/formats/hpgl.h"
#include "core/formats/ply.h"
#include "core/formats/stl_export.h"
#include "core/io/file_io.h"
#include "core/relief/relief3d.h"
#include "formats_test_support.h"
#include "support/fake_ui.h"
#include "support/fixed_time.h"
#include "support/rs274.h"

namespace velkaro {
namespace {

using test::TempDir;

// status stays -1 when the pipe cannot be opened or the tool does not exit normally.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs `command` with stderr joined to stdout.
ToolRun run(const std::string& command) {
    ToolRun r;
    // The unique_ptr closes the pipe if the function returns early. It is released before the
    // explicit pclose so the exit status can be read without closing the pipe twice.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), &pclose);
    if (!pipe) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0) r.output.append(buf, n);
    const int raw = pclose(pipe.release());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// "command -v" exits with 0 only when the tool is found, and each test is skipped otherwise.
bool installed(const std::string& tool) {
    return run("command -v " + tool).status == 0;
}

std::string quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// A 4 x 3 relief with every depth from white to black.
Job relief_job() {
    Job job;
    job.picture.obraz = Bitmap(4, 3, kWhite);
    const std::uint32_t colours[] = {kBlack, rgb(51, 51, 51), rgb(128, 128, 128), rgb(200, 10, 90)};
    for (int i = 0; i < 4; ++i) job.picture.obraz.set_pixel(i, 1, colours[i]);
    job.picture.obraz.set_pixel(2, 2, kBlack);
    return job;
}

// The path starts at Z2, drops to Z-2, runs 12.5 mm along X and 7.25 mm along Y, rises, and
// returns to the start. At 40 HPGL units per mm, this gives the (500, 290) range hp2xx reports.
const Ttabl_cnc kPath = {{{0, 0, 2}, 1, 0},          {{0, 0, -2}, 2, 0},        {{12.5f, 0, -2}, 2, 0},
                         {{12.5f, 7.25f, -2}, 2, 0}, {{12.5f, 7.25f, 2}, 1, 0}, {{0, 0, 2}, 3, 0}};

TEST(Consumers, AdmeshReadsTheStlWithItsFacetCount) {
    if (!installed("admesh")) GTEST_SKIP() << "admesh is not installed";
    TempDir dir;
    Job job = relief_job();
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdostl(job, ui, dir / "relief.stl"));
    const ToolRun r = run("admesh " + quoted(dir / "relief.stl"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("File type          : Binary STL file"), std::string::npos) << r.output;
    EXPECT_TRUE(std::regex_search(r.output, std::regex(R"(Number of facets\s*:\s*12\s)"))) << r.output;
    // Counter-clockwise facets agree along every shared edge.
    EXPECT_TRUE(std::regex_search(r.output, std::regex(R"(Backwards edges\s*:\s*0\s)"))) << r.output;
}

TEST(Consumers, AssimpReadsThePlyWithItsCounts) {
    if (!installed("assimp")) GTEST_SKIP() << "assimp is not installed";
    TempDir dir;
    Job job = relief_job();
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdoply(job, ui, dir / "relief.ply", "scan.xyz"));
    const ToolRun r = run("assimp info " + quoted(dir / "relief.ply") + " -r");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::regex_search(r.output, std::regex(R"(Vertices:\s*12\s)"))) << r.output;
    EXPECT_TRUE(std::regex_search(r.output, std::regex(R"(Faces:\s*6\s)"))) << r.output;
}

TEST(Consumers, Hp2xxReadsTheHpglRangeFile) {
    if (!installed("hp2xx")) GTEST_SKIP() << "hp2xx is not installed";
    TempDir dir;
    // The range 0 to 5 covers all six points, and hp2xx must read every command without ignoring
    // any.
    ASSERT_TRUE(zapisz_plt(kPath, 1016, 0, 5, dir / "range.plt"));
    const ToolRun r = run("hp2xx -m eps -f " + quoted(dir / "range.eps") + " " + quoted(dir / "range.plt"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("HPGL commands read: 6"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("HPGL command(s) ignored: 0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Coordinate range: (0, 0) ... (500, 290)"), std::string::npos) << r.output;
}

TEST(Consumers, Rs274AcceptsTheGcodeRangeFile) {
    if (!installed("rs274")) GTEST_SKIP() << "rs274 is not installed";
    TempDir dir;
    // The frame's 400 appears as the interpreter's SET_FEED_RATE(400.0000).
    ASSERT_TRUE(zapisz_cnc(kPath, CncProgramFrame{400, 2}, 0, 5, '.', dir / "range.cnc"));
    // The range file has no program end, which the interpreter names as its only complaint;
    // with "M2" appended every line runs.
    const ToolRun bare = run(test::rs274_command(dir.path(), dir / "range.cnc"));
    EXPECT_NE(bare.output.find("File ended with no percent sign or program end"), std::string::npos)
        << bare.output;
    test::write_bytes(dir / "ended.cnc", read_file(dir / "range.cnc") + "M2\r\n");
    const ToolRun r = run(test::rs274_command(dir.path(), dir / "ended.cnc"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("SET_FEED_RATE(400.0000)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("STRAIGHT_FEED(12.5000, 7.2500, -2.0000"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("STRAIGHT_TRAVERSE(0.0000, 0.0000, 2.0000"), std::string::npos) << r.output;
}

// A relief's points are of kind 0; each must run as a feed move, whatever mode the controller
// starts in.
TEST(Consumers, Rs274RunsEveryPointOfAReliefRangeAsAFeedMove) {
    if (!installed("rs274")) GTEST_SKIP() << "rs274 is not installed";
    TempDir dir;
    Job job = relief_job();
    job.picture.maxx = 4;
    job.picture.maxy = 3;
    test::FakeUi ui;
    // generuj_ufrez fills job.geometry.tabl_cnc, and test::fixed_time keeps the time it is given
    // constant between runs.
    generuj_ufrez(job, ui, dir / "relief.cnc", test::fixed_time);
    const Ttabl_cnc& table = job.geometry.tabl_cnc;
    ASSERT_FALSE(table.empty());
    // The range runs from the first to the last index, so it exports the whole table.
    ASSERT_TRUE(zapisz_cnc(table, CncProgramFrame{400, 2}, 0, static_cast<long long>(table.size()) - 1, '.',
                           dir / "range.cnc"));
    test::write_bytes(dir / "ended.cnc", read_file(dir / "range.cnc") + "M2\r\n");
    const ToolRun r = run(test::rs274_command(dir.path(), dir / "ended.cnc"));
    ASSERT_EQ(r.status, 0) << r.output;
    // This counts occurrences of a call name in the interpreter's output by restarting the search
    // one character after each hit.
    const auto count = [&](const std::string& call) {
        std::size_t n = 0;
        for (std::size_t at = r.output.find(call); at != std::string::npos; at = r.output.find(call, at + 1))
            ++n;
        return n;
    };
    const auto rapids =
        static_cast<std::size_t>(std::count_if(table.begin(), table.end(), [](const pkt_cnc& p) {
            return p.typ == kTypRapid || p.typ == kTypJump;
        }));
    // At least one point must be a feed move, or the feed count below would check nothing.
    ASSERT_LT(rapids, table.size());
    EXPECT_EQ(count("STRAIGHT_FEED("), table.size() - rapids) << r.output;
    // The lift before the first point (at the safe height already) and after the last.
    EXPECT_EQ(count("STRAIGHT_TRAVERSE("), rapids + 2) << r.output;
}

}  // namespace
}  // namespace velkaro
