// The model-file commands: imports with their bounds, scale and slider; exports with folders.
#include "core/formats/model_commands.h"

#include <gtest/gtest.h>

#include "core/io/file_io.h"
#include "formats_test_support.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::TempDir;

// Two moves give bounds from both endpoints, with Z from -2 to 2, and the status text records the
// wait and then OK.
TEST(ImportCnc, FillsToolpathBoundsScaleAndSlider) {
    TempDir dir;
    test::write_bytes(dir / "a.cnc", "G00 X0 Y0 Z2\r\nG01 X100 Y50 Z-2\r\n");
    Job job;
    test::FakeUi ui;
    EXPECT_TRUE(import_cnc_command(job, ui, dir / "a.cnc"));
    EXPECT_EQ(job.geometry.tabl_cnc.size(), 2u);
    EXPECT_EQ(job.geometry.pmin, (pktstl{0, 0, -2}));
    EXPECT_EQ(job.geometry.pmax, (pktstl{100, 50, 2}));
    EXPECT_DOUBLE_EQ(job.geometry.skalag, 0.008);
    EXPECT_EQ(job.geometry.trackbar.max, 1);
    EXPECT_EQ(ui.opis, (std::vector<std::string>{"Please wait", "OK"}));
    EXPECT_FALSE(ui.preview_enabled);  // no picture analysed
}

TEST(ImportCnc, ConversionErrorIsReportedAndKeepsPointsSoFar) {
    TempDir dir;
    test::write_bytes(dir / "a.cnc", "X1 Y1\r\nX+2\r\n");
    Job job;
    test::FakeUi ui;
    EXPECT_FALSE(import_cnc_command(job, ui, dir / "a.cnc"));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{(dir / "a.cnc").string() +
                                                     ", line 2: the word \"X+2\" is not a valid number"}));
    EXPECT_EQ(job.geometry.tabl_cnc.size(), 1u);
    EXPECT_EQ(ui.opis, (std::vector<std::string>{"Please wait"}));
}

TEST(ImportCnc, CommentsOnlyGiveNoWindow) {
    TempDir dir;
    test::write_bytes(dir / "a.cnc", "(only a comment)\r\n");
    Job job;
    // A toolpath already present is cleared even though the file yields no points; the command
    // returns false yet still ends with OK.
    job.geometry.tabl_cnc = {{{1, 1, 1}, 0, 0}};
    test::FakeUi ui;
    EXPECT_FALSE(import_cnc_command(job, ui, dir / "a.cnc"));
    EXPECT_TRUE(job.geometry.tabl_cnc.empty());
    EXPECT_EQ(ui.opis.back(), "OK");
}

TEST(Imports, UnreadableFileChangesNothing) {
    TempDir dir;
    Job job;
    job.geometry.tabl_cnc = {{{1, 1, 1}, 0, 0}};
    job.geometry.tabl_plt3d = {{2, 2, 2}};
    job.geometry.tabltrk = {{{3, 3, 3}, {}, {}, {}}};
    job.geometry.pmin = {-1, -1, -1};
    job.picture.naplbmp = "kot.bmp";
    const Job before = job;
    // Each of the four import commands gets a path that does not exist: it must return false with
    // exactly one message and leave the tables, the bounds and the picture name as they were.
    for (auto command : {import_cnc_command, import_plt_command, import_xyz_command, import_stl_command}) {
        test::FakeUi ui;
        EXPECT_FALSE(command(job, ui, dir / "missing.file"));
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(job.geometry.tabl_cnc, before.geometry.tabl_cnc);
        EXPECT_EQ(job.geometry.tabl_plt3d, before.geometry.tabl_plt3d);
        EXPECT_EQ(job.geometry.tabltrk.size(), 1u);
        EXPECT_EQ(job.geometry.pmin, before.geometry.pmin);
        EXPECT_EQ(job.picture.naplbmp, "kot.bmp");
    }
}

TEST(ImportPlt, SetsNameReportsBoundsAndShowsWindow) {
    TempDir dir;
    // PD1016 in plotter units of 0.025 mm ends at 25.4 mm, printed from a float as
    // 25.3999996185303; the status line shows min, max and size, with Z from -2 to 2 for the flat
    // drawing.
    test::write_bytes(dir / "a.plt", "IN;SP1;PU0,0;PD1016,0;PD1016,1016;PU0,0;");
    Job job;
    test::FakeUi ui;
    EXPECT_TRUE(import_plt_command(job, ui, dir / "a.plt"));
    EXPECT_EQ(job.geometry.tabl_cnc.size(), 9u);
    EXPECT_EQ(job.picture.naplbmp, (dir / "a.plt").string());
    EXPECT_EQ(ui.last_kom(),
              "Min X0 Y0 Z-2 Max X25.3999996185303 Y25.3999996185303 Z2 Size X25.3999996185303 "
              "Y25.3999996185303 Z4");
    EXPECT_TRUE(ui.preview_enabled);
    EXPECT_TRUE(job.geometry.trackbar.cnc_layer);
}

TEST(ImportXyz, FillsPointsAndAlwaysShows) {
    TempDir dir;
    test::write_bytes(dir / "a.xyz", "1.5 2.5 -0.75\r\n10 20 -1\r\n");
    Job job;
    job.geometry.tabl_cnc = {{{1, 1, 1}, 0, 0}};
    test::FakeUi ui;
    EXPECT_TRUE(import_xyz_command(job, ui, dir / "a.xyz"));
    EXPECT_EQ(job.geometry.tabl_plt3d.size(), 2u);
    EXPECT_EQ(job.geometry.tabl_cnc.size(), 1u);  // the toolpath stays
    EXPECT_EQ(job.geometry.pmin, (pktstl{1.5f, 2.5f, -1}));
    EXPECT_EQ(job.geometry.pmax, (pktstl{10, 20, -0.75f}));
    EXPECT_TRUE(job.geometry.trackbar.cnc_layer);
    // A file with only a header line still succeeds, and the point table is replaced by an empty
    // one rather than kept.
    test::write_bytes(dir / "b.xyz", "X Y Z\r\n");
    EXPECT_TRUE(import_xyz_command(job, ui, dir / "b.xyz"));
    EXPECT_TRUE(job.geometry.tabl_plt3d.empty());
}

TEST(ImportStl, RefusedFileIsReportedAndKeepsTable) {
    TempDir dir;
    // The q where the normal's third number belongs makes the text STL fail.
    test::write_bytes(dir / "a.stl", "solid x\nfacet normal 0 0 q\n" + std::string(100, ' '));
    Job job;
    job.geometry.tabltrk = {{{3, 3, 3}, {}, {}, {}}};
    test::FakeUi ui;
    EXPECT_FALSE(import_stl_command(job, ui, dir / "a.stl"));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(job.geometry.tabltrk.size(), 1u);
    EXPECT_EQ(ui.opis, (std::vector<std::string>{"Please wait"}));
    EXPECT_TRUE(ui.koms.empty());  // no header text of the refused file on the status line
}

TEST(ExportCnc, EmptyToolpathWritesNothingAndDoesNotBeep) {
    TempDir dir;
    Job job;
    test::FakeUi ui;
    // With an empty toolpath nothing is written and no beep sounds.
    EXPECT_FALSE(export_cnc_command(job, ui, dir / "a.cnc"));
    EXPECT_EQ(ui.beeps, 0);
    job.geometry.tabl_cnc = {{{1, 2, 0}, 0, 0}};
    EXPECT_TRUE(export_cnc_command(job, ui, dir / "a.cnc"));
    // One point at X1 Y2 Z0 is written after the millimetre, absolute-mode and feed lines, with a
    // rapid lift to Z2 before and after it.
    EXPECT_EQ(read_file(dir / "a.cnc"),
              "G21\r\nG90\r\nF400\r\nG00 Z2\r\nG00 x1 y2\r\nG01 x1 y2 z0\r\nG00 Z2\r\n");
    EXPECT_EQ(ui.beeps, 1);
    // A path into a folder that does not exist fails with one message.
    EXPECT_FALSE(export_cnc_command(job, ui, dir / "missing" / "a.cnc"));
    EXPECT_EQ(ui.messages.size(), 1u);
}

// A 2 x 2 white picture, so there is a relief to export, and three distinct old folders, so each
// test can see which ones the export rewrote.
Job picture_job() {
    Job job;
    job.picture.obraz = Bitmap(2, 2, kWhite);
    job.folders.katxyz = "/old/xyz";
    job.folders.katply = "/old/ply";
    job.folders.katstl = "/old/stl";
    return job;
}

TEST(ReliefExports, FoldersFollowTheFileAndSettingsAreSavedFirst) {
    TempDir dir;
    Job job = picture_job();
    test::FakeUi ui;
    std::string saved_with;
    // Records all three folders at the moment the settings are saved, to show what has already
    // changed by then.
    const SaveSettings save = [&] {
        saved_with = job.folders.katply + "|" + job.folders.katstl + "|" + job.folders.katxyz;
        return true;
    };
    EXPECT_TRUE(export_ply_command(job, ui, dir / "a.ply", "", save));
    // At save time only the PLY folder follows the file; the point-cloud folder is moved to the
    // same folder afterwards, as the next check shows.
    EXPECT_EQ(saved_with, dir.path().string() + "|/old/stl|/old/xyz");
    EXPECT_EQ(job.folders.katxyz, dir.path().string());

    job = picture_job();
    EXPECT_TRUE(export_stl_command(job, ui, dir / "a.stl", save));
    // The STL export behaves the same way with the STL folder.
    EXPECT_EQ(saved_with, "/old/ply|" + dir.path().string() + "|/old/xyz");
    EXPECT_EQ(job.folders.katxyz, dir.path().string());

    job = picture_job();
    // The cloud export takes no save callback and still moves the point-cloud folder.
    EXPECT_TRUE(export_cloud_command(job, ui, dir / "a.xyz"));
    EXPECT_EQ(job.folders.katxyz, dir.path().string());
    EXPECT_TRUE(ui.messages.empty());
}

TEST(ReliefExports, FailedWriteKeepsThePointCloudFolder) {
    TempDir dir;
    Job job = picture_job();
    test::FakeUi ui;
    // The write fails in a missing folder: the STL folder already points there, but the
    // point-cloud folder keeps its old value.
    EXPECT_FALSE(export_stl_command(job, ui, dir / "missing" / "a.stl", [] { return true; }));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(job.folders.katstl, (dir / "missing").string());
    EXPECT_EQ(job.folders.katxyz, "/old/xyz");
    // A failing save stops the export before any file is created.
    EXPECT_FALSE(export_ply_command(job, ui, dir / "b.ply", "", [] { return false; }));  // save failed: stop
    EXPECT_FALSE(std::filesystem::exists(dir / "b.ply"));
}

}  // namespace
}  // namespace velkaro
