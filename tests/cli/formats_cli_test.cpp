// velkaro-cli's model-file commands run as a user would: cloud, ply, stl, toolpath, mesh-info.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "core/formats/formats_test_support.h"
#include "core/io/file_io.h"
#include "core/picture/bmp.h"

namespace velkaro {
namespace {

using test::TempDir;

// One run's result; status stays -1 when the process did not end through a normal exit, for
// example when a signal killed it.
struct CliRun {
    int status = -1;
    std::string out;  ///< standard output
    std::string err;  ///< standard error
};

class FormatsCli : public ::testing::Test {
  protected:
    // Every run passes this empty file through --settings, so each test starts from the same
    // default settings.
    void SetUp() override { test::write_bytes(dir_ / "empty.ini", ""); }

    // Runs velkaro-cli in the C locale with default settings and `args` (already quoted where needed).
    CliRun cli(const std::string& args) {
        // popen captures only standard output, so standard error goes to a file in the test folder
        // and is read back once the process has ended.
        const std::string err_file = (dir_ / "stderr.txt").string();
        // LC_ALL=C keeps the decimal point in printed and parsed numbers independent of the
        // caller's locale; each path is wrapped in single quotes for the shell.
        const std::string command = std::string("LC_ALL=C '") + VELKARO_CLI + "' --settings '" +
                                    (dir_ / "empty.ini").string() + "' " + args + " 2>'" + err_file + "'";
        CliRun r;
        // The pclose deleter closes the pipe if an exception leaves this function early; on the
        // normal path the pipe is released at the pclose below instead.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0) r.out.append(buf, n);
        // release() comes first so that the unique_ptr's deleter does not close the same pipe a
        // second time.
        const int raw = pclose(pipe.release());
        // WIFEXITED is false when a signal ended the child; the -1 then fails every check for 0, 1
        // or 2.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        // This is read after pclose because only then has the child finished writing standard
        // error.
        r.err = read_file(err_file);
        return r;
    }
    // Only for building command lines, so the name comes back quoted; text and exists take the
    // plain name.
    std::string path(const std::string& name) { return "'" + (dir_ / name).string() + "'"; }
    std::string text(const std::string& name) { return read_file(dir_ / name); }
    bool exists(const std::string& name) { return std::filesystem::exists(dir_ / name); }

    TempDir dir_;
};

// A 2 x 2 picture whose only black pixel is at (0, 0): that pixel becomes the one point at depth
// -2, the white ones stay at 0, and neighbouring pixels lie 0.2 apart.
TEST_F(FormatsCli, ReliefFilesFromAPicture) {
    Bitmap picture(2, 2, kWhite);
    picture.set_pixel(0, 0, kBlack);
    write_bmp(picture, dir_ / "p.bmp");
    ASSERT_EQ(cli("cloud " + path("p.bmp") + " -o " + path("p.xyz")).status, 0);
    EXPECT_EQ(text("p.xyz"), "0. 0. -2.\r\n0.2 0. 0.\r\n0. 0.2 0.\r\n0.2 0.2 0.\r\n");
    ASSERT_EQ(cli("ply " + path("p.bmp") + " -o " + path("p.ply")).status, 0);
    // Only the first vertex after the header is checked; it matches the cloud's first point.
    EXPECT_NE(text("p.ply").find("end_header\r\n0. 0. -2.\r\n"), std::string::npos);
    ASSERT_EQ(cli("stl " + path("p.bmp") + " -o " + path("p.stl")).status, 0);
    // A binary STL has an 80-byte header, a 4-byte count and 50 bytes per triangle, so 184 = 84 +
    // 2 * 50 means two triangles.
    EXPECT_EQ(text("p.stl").size(), 184u);
    // A missing picture gives exit status 1 and creates no output file.
    const CliRun missing = cli("stl " + path("none.bmp") + " -o " + path("n.stl"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(exists("n.stl"));
}

// The input spans X 0..100 and Y 0..50. Mirroring maps x to max - x for the current bounds, so the
// place of a shift in the option list changes the result.
TEST_F(FormatsCli, ToolpathTransformsApplyInTheOrderGiven) {
    test::write_bytes(dir_ / "in.cnc", "G00 X0 Y0 Z2\nG01 X100 Y50 Z-2\nM05\n");
    ASSERT_EQ(cli("toolpath " + path("in.cnc") + " -o " + path("a.cnc") + " --invert-x --move=-5,0,0").status,
              0);
    // Trace: the mirror with max 100 turns X 0 and 100 into 100 and 0, then the shift of -5 gives
    // 95 and -5. The file uses lower-case axis words, and the M05 becomes a G00 at the last point.
    EXPECT_EQ(text("a.cnc"), "G01 x95 y0 z4\r\nG01 x-5 y50 z0\r\nG00 x-5 y50 z0\r\n");
    ASSERT_EQ(cli("toolpath " + path("in.cnc") + " -o " + path("b.cnc") + " --move=-5,0,0 --invert-x").status,
              0);
    // The shift recomputes the bounds, so the mirror uses the new maximum 95.
    EXPECT_EQ(text("b.cnc"), "G01 x100 y0 z4\r\nG01 x0 y50 z0\r\nG00 x0 y50 z0\r\n");
    // Trace: scaling gives X 0..50 and Y 0..100; centring gives X -25..25 and Y -50..50; the Y
    // mirror, 50 - y, maps -50 to 100 and 50 to 0.
    ASSERT_EQ(
        cli("toolpath " + path("in.cnc") + " -o " + path("c.cnc") + " --scale 0.5,2,1 --centre --invert-y")
            .status,
        0);
    // The first mirror leaves the bounds at 0..100, so the second maps 100 - (100 - x) back to x.
    ASSERT_EQ(cli("toolpath " + path("in.cnc") + " -o " + path("d.cnc") + " --invert-x --invert-x").status,
              0);
    EXPECT_EQ(text("d.cnc"), "G01 x0 y0 z2\r\nG01 x100 y50 z-2\r\nG00 x100 y50 z-2\r\n");  // twice restores
    // Scaling leaves the true bounds (0..50 in X, 0..100 in Y), which the centring halves.
    EXPECT_EQ(text("c.cnc"), "G01 x-25 y100 z2\r\nG01 x25 y0 z-2\r\nG00 x25 y0 z-2\r\n");
}

// 1016 plotter units are 25.4 mm, so the unit is 0.025 mm. The read path has nine points; --range
// counts them from 0 and includes both ends.
TEST_F(FormatsCli, OutputKindsAndRanges) {
    test::write_bytes(dir_ / "in.plt", "IN;SP1;PU0,0;PD1016,0;PD1016,1016;PU0,0;");
    ASSERT_EQ(cli("toolpath " + path("in.plt") + " -o " + path("all.plt")).status, 0);
    EXPECT_EQ(text("all.plt"),
              "PU0 0;\r\nPU0 0;\r\nPU0 0;\r\nPD0 0;\r\nPD1016 0;\r\nPD1016 1016;\r\n"
              "PU1016 1016;\r\nPU1016 1016;\r\nPU0 0;\r\n");
    // Points 4 and 5 are (1016, 0) and (1016, 1016), written as G-code at 25.4 mm.
    ASSERT_EQ(cli("toolpath " + path("in.plt") + " -o " + path("r.cnc") + " --range 4:5").status, 0);
    EXPECT_EQ(text("r.cnc"),
              "G21\r\nG90\r\nF400\r\nG00 Z2\r\nG00 x25.4 y0\r\nG01 x25.4 y0 z-2\r\nG01 x25.4 y25.4 "
              "z-2\r\nG00 Z2\r\n");
    // An end past the last point is clipped: 7:99 yields points 7 and 8 only.
    ASSERT_EQ(cli("toolpath " + path("in.plt") + " -o " + path("r.plt") + " --range 7:99").status, 0);
    EXPECT_EQ(text("r.plt"), "PU1016 1016;\r\nPU0 0;\r\n");
    ASSERT_EQ(cli("toolpath " + path("in.plt") + " -o " + path("whole.cnc") + " --range all").status, 0);
    EXPECT_EQ(text("whole.cnc").substr(0, 43), "G21\r\nG90\r\nF400\r\nG00 Z2\r\nG00 x0 y0 z2\r\n");
}

// A program that holds only comments has no moves: the run still exits 0, warns with "empty" and
// writes no file.
TEST_F(FormatsCli, EmptyToolpathAndReaderErrorsWriteNothing) {
    test::write_bytes(dir_ / "comments.cnc", "(nothing)\r\n; at all\r\n");
    CliRun r = cli("toolpath " + path("comments.cnc") + " -o " + path("out.cnc"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("empty"), std::string::npos) << r.err;
    EXPECT_FALSE(exists("out.cnc"));

    test::write_bytes(dir_ / "bad.cnc", "X1 Y1\r\nG00 X+1\r\n");
    test::write_bytes(dir_ / "kept.cnc", "earlier");
    r = cli("toolpath " + path("bad.cnc") + " -o " + path("kept.cnc"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad.cnc, line 2: the word \"X+1\" is not a valid number"), std::string::npos)
        << r.err;
    EXPECT_EQ(text("kept.cnc"), "earlier");

    r = cli("toolpath " + path("missing.cnc") + " -o " + path("x.cnc"));
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(exists("x.cnc"));
    // This run fails whether the two-value --move or the bad input is refused first; either way no
    // file may appear.
    EXPECT_NE(cli("toolpath " + path("bad.cnc") + " -o " + path("y.cnc") + " --move 1,2").status, 0);
    EXPECT_FALSE(exists("y.cnc"));
}

// Moving the black pixel to (1, 1) leaves the same two triangles and the same bounds as in the
// first test.
TEST_F(FormatsCli, MeshInfoPrintsStatusAndBounds) {
    Bitmap picture(2, 2, kWhite);
    picture.set_pixel(1, 1, kBlack);
    write_bmp(picture, dir_ / "p.bmp");
    ASSERT_EQ(cli("stl " + path("p.bmp") + " -o " + path("p.stl")).status, 0);
    CliRun r = cli("mesh-info " + path("p.stl"));
    EXPECT_EQ(r.status, 0);
    // The binary header is 80 bytes: 32 bytes of text, then 48 bytes printed as dots.
    EXPECT_EQ(r.out, "Nagłówek=Binary STL output from KYV:p.stl" + std::string(48, '.') +
                         " Ilość.trójkątów=2\nMin X0 Y0 Z-2 Max X0.2 Y0.2 Z0 Size X0.2 Y0.2 Z2\n");
    // Comma decimals are read as 1.5 and so on. Minimum and maximum are taken per axis, so Size Z
    // = -0.75 - (-1) = 0.25, with the two bounds coming from different points.
    test::write_bytes(dir_ / "p.xyz", "1,5 2,5 -0,75\r\n10,0 20,0 -1,0\r\n");
    r = cli("mesh-info " + path("p.xyz"));
    EXPECT_EQ(r.out, "Points=2\nMin X1.5 Y2.5 Z-1 Max X10 Y20 Z-0.75 Size X8.5 Y17.5 Z0.25\n");
    // For a text STL, the header shown is the solid's name, "x".
    test::write_bytes(
        dir_ / "text.stl",
        "solid x\nfacet normal 0 0 1 outer loop vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 endloop endfacet\n"
        "endsolid x\n");
    r = cli("mesh-info " + path("text.stl"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Nagłówek=x Ilość.trójkątów=1\nMin X0 Y0 Z0 Max X1 Y1 Z0 Size X1 Y1 Z0\n");
    // A facet cut off in the middle of a vertex gives status 1 and nothing on standard output.
    test::write_bytes(dir_ / "bad.stl", "solid x\nfacet normal 0 0 1 outer loop vertex 0 0\n");
    r = cli("mesh-info " + path("bad.stl"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
}  // namespace velkaro
