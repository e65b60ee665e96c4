// The 3D window's range exports: selection, files, beep, data folder and settings.
#include "core/preview/range_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/model/toolpath_ops.h"
#include "core/relief/relief3d.h"
#include "support/fake_ui.h"
#include "support/fixed_time.h"

namespace velkaro {
namespace {

// Each test gets its own temporary folder with a random suffix. The table has one kind 1 point at
// z 2, then two kind 2 points at z -2, and the selection 0..2 covers all three. The data folder
// starts as "/old", so a change to it can be seen.
class RangeExport : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("velkaro-range-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        job_.geometry.tabl_cnc = {{{0, 0, 2}, 1, 0}, {{0, 0, -2}, 2, 0}, {{12.5f, 0, -2}, 2, 0}};
        job_.geometry.trackbar.sel_start = 0;
        job_.geometry.trackbar.sel_end = 2;
        job_.folders.katdane = "/old";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string text(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir_;
    Job job_;
    test::FakeUi ui_;
    int saves_ = 0;
    // Counts every settings save and reports success, so a test can tell whether a save happened
    // and how often.
    SaveSettings save_ = [this] {
        ++saves_;
        return true;
    };
};

TEST_F(RangeExport, CncFileOfTheSelectionThenFolderAndSettings) {
    EXPECT_TRUE(export_range_cnc_command(job_, ui_, dir_ / "r.cnc", save_));
    // Header G21, G90, F400 and a lift to Z2; then one line for each selected point, G00 for kind
    // 1 and G01 for kind 2, and a closing lift. Every line ends in CR LF.
    EXPECT_EQ(
        text("r.cnc"),
        "G21\r\nG90\r\nF400\r\nG00 Z2\r\nG00 x0 y0 z2\r\nG01 x0 y0 z-2\r\nG01 x12.5 y0 z-2\r\nG00 Z2\r\n");
    EXPECT_EQ(ui_.beeps, 1);
    // A successful export makes the export's folder the data folder and saves the settings once.
    EXPECT_EQ(job_.folders.katdane, dir_.string());
    EXPECT_EQ(saves_, 1);
}

TEST_F(RangeExport, EveryLineOfAReliefRangeCarriesAMotionWord) {
    // A relief's cuts and lifts are points of kind 0; a line without a motion word would run at
    // rapid speed on a controller that starts in G0.
    job_.picture.obraz = Bitmap(4, 3, kWhite);
    job_.picture.obraz.set_pixel(1, 1, kBlack);
    job_.picture.obraz.set_pixel(2, 2, rgb(100, 100, 100));
    job_.picture.maxx = 4;
    job_.picture.maxy = 3;
    // A 4 × 3 picture with one black and one grey pixel gives a small relief program;
    // ustaw_trackbar3d then sets the slider over the new table.
    generuj_ufrez(job_, ui_, dir_ / "relief.cnc", test::fixed_time);
    ustaw_trackbar3d(job_.geometry);
    ASSERT_TRUE(export_range_cnc_command(job_, ui_, dir_ / "r.cnc", save_));
    std::istringstream lines(text("r.cnc"));
    std::string line;
    // The first four lines are the same fixed header as in the three-point export.
    for (const char* set_up : {"G21\r", "G90\r", "F400\r", "G00 Z2\r"}) {
        std::getline(lines, line);
        EXPECT_EQ(line, set_up);
    }
    int points = 0;
    // Every line up to the closing lift is a point and must start with G00 or G01.
    while (std::getline(lines, line) && line != "G00 Z2\r") {
        ++points;
        EXPECT_TRUE(line.starts_with("G00 x") || line.starts_with("G01 x")) << line;
    }
    EXPECT_FALSE(std::getline(lines, line)) << "the lift ends the file";
    // There is one line for each table point, so the slider set by ustaw_trackbar3d selected the
    // whole relief.
    EXPECT_EQ(points, static_cast<int>(job_.geometry.tabl_cnc.size()));
}

TEST_F(RangeExport, PltFileAndSelectionBeyondTheTable) {
    job_.geometry.trackbar.sel_start = 1;
    job_.geometry.trackbar.sel_end = 40;  // the slider kept the maximum of a longer path
    EXPECT_TRUE(export_range_plt_command(job_, ui_, dir_ / "r.plt", save_));
    // The selection 1..40 is cut to the last of the three points, so only (0, 0) and (12.5, 0) are
    // written. 12.5 becomes 500, which is 40 units to the millimetre, and z is dropped.
    EXPECT_EQ(text("r.plt"), "PD0 0;\r\nPD500 0;\r\n");
    EXPECT_EQ(ui_.beeps, 1);
}

TEST_F(RangeExport, FailureChangesNoFolder) {
    // The folder does not exist, so writing fails with one message, and the data folder and
    // settings stay untouched.
    EXPECT_FALSE(export_range_cnc_command(job_, ui_, dir_ / "missing" / "r.cnc", save_));
    EXPECT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(job_.folders.katdane, "/old");
    EXPECT_EQ(saves_, 0);
}

// With a picture the name is its stem plus "_range"; without one it is the range text in lower
// case.
TEST_F(RangeExport, ProposedNames) {
    job_.picture.naplbmp = "/p/kot.bmp";
    EXPECT_EQ(range_export_name(job_, "S120_E4711", "plt"), "kot_range.plt");
    job_.picture.naplbmp = "";
    EXPECT_EQ(range_export_name(job_, "S120_E4711", "cnc"), "s120_e4711.cnc");
}

}  // namespace
}  // namespace velkaro
