// Proposed export names and the folder rules of the export dialogs.
#include "core/formats/export_names.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// The proposed name is the text between the last folder separator and the extension's first dot,
// plus ext. Without such a dot, only ext is proposed: "/home/u/scan" gives "ply". In
// "/x.bmp/pic.bmp" the first ".bmp" is found, giving "x.cnc".
TEST(ExportNames, FromThePictureName) {
    struct Case {
        const char* naplbmp;
        const char* ext;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u/obrazy/kot.bmp", "cnc", "kot.cnc"},
        {"/home/u/obrazy/kot.bmp", "xyz", "kot.xyz"},
        {"kot.tiff", "stl", "kot.stl"},
        {"/home/u/scan", "ply", "ply"},
        {"", "cnc", "cnc"},
        {"/a/b.c/pic.jpg", "cnc", "pic.cnc"},
        {"/x.bmp/pic.bmp", "cnc", "x.cnc"},  // the extension's first occurrence decides
        {"/home/u/.hidden", "stl", ".stl"},
    };
    for (const Case& c : cases) EXPECT_EQ(proposed_export_name(c.naplbmp, c.ext), c.expected) << c.naplbmp;
}

// A range name is the picture name plus "_range". Without an extension the stem becomes ext, so
// "/p/kot" gives "cnc_range.cnc". With a blank picture name, the range label is lower-cased
// instead.
TEST(ExportNames, RangeExports) {
    // Never the whole program's name: a range would overwrite it with one click.
    EXPECT_EQ(proposed_range_name("/p/kot.bmp", "S1_E2", "cnc"), "kot_range.cnc");
    EXPECT_EQ(proposed_range_name("/p/kot.bmp", "S1_E2", "plt"), "kot_range.plt");
    EXPECT_EQ(proposed_range_name("/p/kot", "S1_E2", "cnc"), "cnc_range.cnc");
    EXPECT_EQ(proposed_range_name("  ", "S120_E4711", "cnc"), "s120_e4711.cnc");
    EXPECT_EQ(proposed_range_name("", "S3_E7", "plt"), "s3_e7.plt");
}

// The whole-program CNC export uses katdane, while the range CNC export uses katcnc.
TEST(ExportFolders, DialogFolderAndUpdates) {
    Folders f;
    f.katxyz = "/k/xyz";
    f.katply = "/k/ply";
    f.katstl = "/k/stl";
    f.katdane = "/k/CNC";
    f.katcnc = "/k/cnc2";
    f.katplt = "/k/plt";
    EXPECT_EQ(export_folder(f, ExportKind::chmura), "/k/xyz");
    EXPECT_EQ(export_folder(f, ExportKind::ply), "/k/ply");
    EXPECT_EQ(export_folder(f, ExportKind::stl), "/k/stl");
    EXPECT_EQ(export_folder(f, ExportKind::cnc), "/k/CNC");
    EXPECT_EQ(export_folder(f, ExportKind::zakres_cnc), "/k/cnc2");
    EXPECT_EQ(export_folder(f, ExportKind::zakres_plt), "/k/plt");

    Folders g = f;
    // Exporting a PLY moves katply to the target folder before writing and katxyz only after
    // writing. The two calls return true and false respectively.
    EXPECT_TRUE(folders_before_export(g, ExportKind::ply, "/out/m.ply"));
    EXPECT_EQ(g.katply, "/out");
    EXPECT_EQ(g.katxyz, "/k/xyz");  // follows only after the file was written
    EXPECT_FALSE(folders_after_export(g, ExportKind::ply, "/out/m.ply"));
    EXPECT_EQ(g.katxyz, "/out");

    g = f;
    // The point cloud export updates katxyz, and both calls return false.
    EXPECT_FALSE(folders_before_export(g, ExportKind::chmura, "/c/a.xyz"));
    EXPECT_FALSE(folders_after_export(g, ExportKind::chmura, "/c/a.xyz"));
    EXPECT_EQ(g.katxyz, "/c");

    g = f;
    // The whole-program CNC export leaves katdane unchanged.
    EXPECT_FALSE(folders_before_export(g, ExportKind::cnc, "/d/a.cnc"));
    EXPECT_FALSE(folders_after_export(g, ExportKind::cnc, "/d/a.cnc"));
    EXPECT_EQ(g.katdane, "/k/CNC");

    // The range plot export moves katdane after writing, not katplt, and here the after-export
    // call returns true.
    g = f;
    EXPECT_FALSE(folders_before_export(g, ExportKind::zakres_plt, "/r/a.plt"));
    EXPECT_TRUE(folders_after_export(g, ExportKind::zakres_plt, "/r/a.plt"));
    EXPECT_EQ(g.katdane, "/r");
    EXPECT_EQ(g.katplt, "/k/plt");
}

}  // namespace
}  // namespace velkaro
