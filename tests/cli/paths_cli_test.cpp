// velkaro-cli contour and clear-black on small pictures: the files they write and their errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/io/file_io.h"
#include "core/io/output_file.h"
#include "core/paths/paths_fixture.h"
#include "core/picture/bmp.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

// Runs velkaro-cli with an empty settings file in `dir`; returns the exit status.
int cli(const fs::path& dir, const std::string& args) {
    // The empty settings file is created only the first time in a folder; later runs reuse it.
    const fs::path settings = dir / "kyv.ini";
    if (!fs::exists(settings)) OutputFile(settings).commit();
    // Standard error lands in the test folder, so a test can read it afterwards, as
    // ClearBlackInMillimetres does.
    const std::string command = std::string(VELKARO_CLI) + " --settings '" + settings.string() + "' " + args +
                                " 2>'" + (dir / "stderr.txt").string() + "'";
    // std::system returns a wait status; WEXITSTATUS extracts the exit code, and -1 stands for an
    // end by signal.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The five-pixel line from (10, 20) in a 30 x 30 picture.
fs::path line_picture(const fs::path& dir) {
    Bitmap b(30, 30);
    // Pixels 10..14 of row 20 are set black.
    for (int x = 10; x < 15; ++x) b.set_pixel(x, 20, kBlack);
    write_bmp(b, dir / "line.bmp");
    return dir / "line.bmp";
}

// Row 20 of 30 at 0.5 mm lies where the relief puts it: 4.5 mm, 180 plotter units.
TEST(PathsCli, ContourAsHpglPlacedAsTheRelief) {
    const fs::path dir = test::fresh_folder();
    const fs::path out = dir / "line.plt";
    // X: pixel 10 at 0.5 mm is 5 mm, which is 200 units at 40 units per mm; each further pixel
    // adds 20. Y: 4.5 mm is 180.
    ASSERT_EQ(cli(dir, "--set coile=0.5 contour " + quoted(line_picture(dir)) + " -o " + quoted(out)), 0);
    EXPECT_EQ(
        read_file(out),
        "PU200 180;\r\nPU200 180;\r\nPD200 180;\r\nPD220 180;\r\nPD240 180;\r\nPD260 180;\r\nPD280 180;\r\n"
        "PU280 180;\r\n");
}

// Without the flip, row 20 lies at 20 * 0.5 = 10 mm, and the line runs from x 5 to x 7 at depth
// -1.
TEST(PathsCli, ContourWithoutFlipAsTableDump) {
    const fs::path dir = test::fresh_folder();
    const fs::path out = dir / "line.cnc";
    ASSERT_EQ(
        cli(dir, "--set coile=0.5 contour --no-flip " + quoted(line_picture(dir)) + " -o " + quoted(out)), 0);
    EXPECT_EQ(read_file(out),
              "G21\r\nG90\r\nF400\r\nG00 Z2\r\nG00 x5 y10\r\nG01 x5 y10 z0\r\n"
              "G00 x5 y10 z0\r\nG01 x5 y10 z-1\r\nG01 x5.5 y10 z-1\r\nG01 x6 y10 z-1\r\n"
              "G01 x6.5 y10 z-1\r\nG01 x7 y10 z-1\r\nG00 x7 y10 z0\r\nG00 Z2\r\n");
}

// On the 5 x 4 black picture the cutter stays one pixel from each edge, so only X 0.5..1.5 mm
// remains, in two rows at Y 1 and Y 0.5, each cut at max_glebz.
TEST(PathsCli, ClearBlackInMillimetres) {
    const fs::path dir = test::fresh_folder();
    write_bmp(Bitmap(5, 4, kBlack), dir / "black.bmp");
    const fs::path out = dir / "black.cnc";
    // A 1 mm cutter at 0.5 mm per pixel has a radius of one pixel.
    ASSERT_EQ(cli(dir, "--set sr_freza=1 --set coile=0.5 --set max_glebz=-1.5 clear-black " +
                           quoted(dir / "black.bmp") + " -o " + quoted(out)),
              0);
    EXPECT_EQ(read_file(out),
              "G21\r\nG90\r\nF400\r\nG00 Z2\r\n"
              "G00 x0.5 y1 z2\r\nG01 x0.5 y1 z-1.5\r\nG01 x1 y1 z-1.5\r\nG01 x1.5 y1 z-1.5\r\n"
              "G00 x1.5 y1 z2\r\nG00 x0.5 y0.5 z2\r\n"
              "G01 x0.5 y0.5 z-1.5\r\nG01 x1 y0.5 z-1.5\r\nG01 x1.5 y0.5 z-1.5\r\nG00 x1.5 y0.5 z2\r\n"
              "G00 Z2\r\n");
    // The run also reports its time on standard error.
    EXPECT_NE(read_file(dir / "stderr.txt").find("Time: "), std::string::npos);
}

// An all-white picture gives an empty toolpath: both commands exit 0 and write no file.
TEST(PathsCli, EmptyToolpathWritesNoFile) {
    const fs::path dir = test::fresh_folder();
    write_bmp(Bitmap(6, 6, kWhite), dir / "white.bmp");
    for (const char* command : {"contour", "clear-black"}) {
        const fs::path out = dir / "white.plt";
        EXPECT_EQ(cli(dir, std::string(command) + " " + quoted(dir / "white.bmp") + " -o " + quoted(out)), 0)
            << command;
        EXPECT_FALSE(fs::exists(out)) << command;
    }
}

TEST(PathsCli, UnreadablePictureFails) {
    const fs::path dir = test::fresh_folder();
    const fs::path out = dir / "x.plt";
    // The committed file is empty, so it is no readable picture.
    OutputFile(dir / "bad.bmp").commit();
    EXPECT_EQ(cli(dir, "contour " + quoted(dir / "bad.bmp") + " -o " + quoted(out)), 1);
    EXPECT_EQ(cli(dir, "clear-black " + quoted(dir / "missing.bmp") + " -o " + quoted(out)), 1);
    EXPECT_FALSE(fs::exists(out));
    // Exit status 2 for a usage error is distinct from 1, the status for a failed input.
    EXPECT_EQ(cli(dir, "contour"), 2);  // no picture: a usage error
}

}  // namespace
}  // namespace velkaro
