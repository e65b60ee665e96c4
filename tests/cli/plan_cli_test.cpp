// velkaro-cli rough, and time and simulate over several files: a roughing and a finishing as one job.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "core/io/file_io.h"
#include "core/picture/bmp.h"
#include "core/relief/relief_fixture.h"

namespace velkaro {
namespace {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Each call rewrites kyv.ini, which holds only a section header, and codes.txt, which is empty,
// then runs inside `dir` so that relative file names work.
CliRun run_cli(const std::filesystem::path& dir, const std::string& args) {
    std::FILE* f = std::fopen((dir / "kyv.ini").c_str(), "wb");
    std::fputs("[param]\r\n", f);
    std::fclose(f);
    // Opening with "wb" and closing at once leaves an empty file.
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

// A 60 x 40 picture: a black disc in a light plate.
std::filesystem::path disc_picture(const std::filesystem::path& dir, int level = 0) {
    Bitmap b(60, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const int dx = x - 30, dy = y - 20;
            // Pixels with dx² + dy² < 225 form a disc of radius 15 around (30, 20) at grey
            // `level`; everything else is 230. With level 230 the whole picture is one flat grey.
            const std::uint32_t v = dx * dx + dy * dy < 225 ? static_cast<std::uint32_t>(level) : 230;
            b.set_pixel(x, y, rgb(v, v, v));
        }
    write_bmp(b, dir / "disc.bmp");
    return dir / "disc.bmp";
}

TEST(RoughCli, OptionsOverrideTheKeysAndStatsTellTheLayers) {
    const auto dir = test::temp_folder("cli_rough");
    disc_picture(dir);
    const CliRun r =
        run_cli(dir,
                "--set max_glebz=-5 rough disc.bmp -o disc_rough.cnc --tool ball:2 --stepdown 1.5 "
                "--stepover 50% --leave 0.2 --feed 800 --plunge 200 --stats");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string program = read_file(dir / "disc_rough.cnc");
    EXPECT_NE(program.find("; roughing cutter: ball 2 mm"), std::string::npos);
    // With --leave 0.2 the roughing stops at -5 + 0.2 = -4.8; 4.8 / 1.5 = 3.2 rounds up to 4
    // layers.
    EXPECT_NE(program.find("; layers: 4 of 1.5 mm, deepest Z=-4.8"), std::string::npos);
    // 50% of a 2 mm ball gives a 1 mm stepover.
    EXPECT_NE(program.find("; stepover: 1 mm"), std::string::npos);
    EXPECT_NE(program.find("; feed: 800 mm/min, plunge: 200 mm/min"), std::string::npos);
    EXPECT_NE(program.find(" F200"), std::string::npos);
    EXPECT_NE(r.err.find("layers 4, deepest -4.800 mm"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\ntotal 0:"), std::string::npos) << r.err;
}

TEST(RoughCli, RefusalsSayWhy) {
    const auto dir = test::temp_folder("cli_rough_refused");
    // Level 230 makes the disc match the plate, which is why "Nothing to rough" is expected.
    disc_picture(dir, 230);
    struct Case {
        const char* args;
        const char* says;
    };
    // Each refusal must name its cause (a message, the option's key or the missing file) and leave
    // no out.cnc behind.
    const Case cases[] = {
        {"rough disc.bmp -o out.cnc", "Nothing to rough"},
        {"rough disc.bmp -o out.cnc --tool v:60:3", "rough_tool"},
        {"rough disc.bmp -o out.cnc --stepover 0", "rough_stepover"},
        {"rough missing.bmp -o out.cnc", "missing.bmp"},
    };
    for (const Case& c : cases) {
        const CliRun r = run_cli(dir, c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.cnc")) << c.args;
    }
}

TEST(RoughCli, TimeAndSimulateTakeTheRoughingAndTheReliefAsOneJob) {
    const auto dir = test::temp_folder("cli_rough_job");
    disc_picture(dir);
    ASSERT_EQ(run_cli(dir, "--set max_glebz=-5 rough disc.bmp -o a.cnc --tool flat:3 --stepover 1").status,
              0);
    ASSERT_EQ(run_cli(dir, "--set max_glebz=-5 --set tool_shape=ball relief3d disc.bmp -o b.cnc").status, 0);

    const CliRun one = run_cli(dir, "time a.cnc");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out.rfind("total ", 0), 0u) << one.out;
    const CliRun both = run_cli(dir, "time a.cnc b.cnc");
    ASSERT_EQ(both.status, 0) << both.err;
    // rfind(x, 0) == 0 tests for a prefix. Two files print each file's name, then that file's own
    // report, then the combined block.
    EXPECT_EQ(both.out.rfind("a.cnc\n" + one.out + "b.cnc\ntotal ", 0), 0u) << both.out;
    // The last line adds both files' totals.
    auto seconds = [](const std::string& text, std::size_t from) {
        // Finds the "total " line at or after `from`; stod reads the seconds between "(" and "
        // s)".
        const std::size_t open = text.find('(', text.find("total ", from));
        return std::stod(text.substr(open + 1));
    };
    const double a = seconds(both.out, 0), b = seconds(both.out, both.out.find("b.cnc\n"));
    const std::size_t last = both.out.rfind("\ntotal ");
    // Each figure is printed to 0.1 s, so the rounded parts may differ from the rounded sum by up
    // to 0.1.
    EXPECT_NEAR(seconds(both.out, last), a + b, 0.11) << both.out;

    const CliRun sim = run_cli(dir, "simulate a.cnc b.cnc --tool flat:3 --tool ball:3 --cell 0.2");
    ASSERT_EQ(sim.status, 0) << sim.err;
    // The --tool options are paired with the files in order.
    EXPECT_NE(sim.out.find("cutter flat 3 mm (a.cnc)\ncutter ball 3 mm (b.cnc)\n"), std::string::npos)
        << sim.out;
    EXPECT_EQ(sim.out.find("rapid into stock"), std::string::npos) << sim.out;
    // Three files with only two --tool options must fail.
    EXPECT_NE(run_cli(dir, "simulate a.cnc b.cnc a.cnc --tool flat:3 --tool ball:3").status, 0);
}

TEST(RoughCli, SimulateNamesTheFileOfARapidIntoStock) {
    const auto dir = test::temp_folder("cli_rough_rapid");
    std::FILE* f = std::fopen((dir / "first.cnc").c_str(), "wb");
    std::fputs("G90\nG0 Z5\nG1 Z-1 F200\nG1 X4\nG0 Z5\nM30\n", f);
    std::fclose(f);
    f = std::fopen((dir / "second.cnc").c_str(), "wb");
    std::fputs("G90\nG0 Z5\nG0 X2 Z-2\nG0 Z5\nM30\n", f);
    std::fclose(f);
    const CliRun r = run_cli(dir, "simulate first.cnc second.cnc --tool flat:1 --cell 0.5");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("rapid into stock: second.cnc line 3, 1.000 mm deep"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace velkaro
