// Point cloud, PLY and STL of the relief: byte-exact small files, statuses, cancel, real readers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "core/formats/ply.h"
#include "core/formats/point_cloud.h"
#include "core/formats/stl_export.h"
#include "core/formats/stl_import.h"
#include "core/formats/xyz.h"
#include "core/io/file_io.h"
#include "core/relief/relief3d.h"
#include "core/text/error.h"
#include "formats_test_support.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::TempDir;

const std::uint32_t kGrey51 = rgb(51, 51, 51);  // depth fraction 0.8: Z -1.6

// A job with `coile` 1, no mark after whole numbers and a picture of the given pixels (rows).
Job job_with(const std::vector<std::vector<std::uint32_t>>& rows) {
    Job job;
    // In the expected outputs coile is the X and Y step between neighbouring pixels: 1 gives
    // whole-number coordinates, 0.25 gives multiples of 0.25.
    job.params.coile = 1;
    // Whole numbers print with no trailing mark, as 1 rather than 1. .
    job.params.czykrpocalk = false;
    job.picture.obraz = Bitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            job.picture.obraz.set_pixel(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
    job.picture.naplbmp = "/pics/kot.bmp";
    job.texts.txt_generating = "Generating";
    job.texts.txt_chmurap = "cloud";
    job.texts.txt_zapiswplk = "Saved in file";
    return job;
}

TEST(CloudExport, OneLinePerPixelTopRowFirstAtTheHighestY) {
    TempDir dir;
    Job job = job_with({{kBlack, kWhite}, {kGrey51, kWhite}});
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdochmpkt(job, ui, dir / "a.xyz", ' '));
    // Rows go top first, and the top row sits at Y 1 = (2 rows - 1) x coile; black gives Z -2,
    // white 0 and grey 51 gives -1.6.
    EXPECT_EQ(read_file(dir / "a.xyz"), "0 1 -2\r\n1 1 0\r\n0 0 -1.6\r\n1 0 0\r\n");
    // The size is pixels times coile: 2 x 1 mm each way.
    EXPECT_EQ(ui.koms.front(), "Generating cloud: /pics/kot.bmp x=2mm, y=2mm");
    EXPECT_EQ(ui.last_kom(), "Saved in file " + (dir / "a.xyz").string());
    EXPECT_EQ(ui.gauge_maximum, 1);
    EXPECT_EQ(ui.gauge_positions, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ui.beeps, 1);
}

TEST(CloudExport, SeparatorDecimalMarkAndMarkAfterWholeNumbers) {
    struct Case {
        char separator;
        std::int32_t znakpozdzies;
        bool czykrpocalk;
        double coile;
        const char* expected;
    };
    // Case one: decimal mark 1 puts commas inside numbers, with ; between them; case two:
    // czykrpocalk adds a dot after whole numbers; case three: a comma separator with the dot
    // decimal mark and a step of 0.2.
    const Case cases[] = {
        {';', 1, false, 1.5, "0;0;-2\r\n1,5;0;-1,6\r\n"},
        {' ', 0, true, 1, "0. 0. -2.\r\n1. 0. -1.6\r\n"},
        {',', 0, false, 0.2, "0,0,-2\r\n0.2,0,-1.6\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Job job = job_with({{kBlack, kGrey51}});
        job.params.znakpozdzies = c.znakpozdzies;
        job.params.czykrpocalk = c.czykrpocalk;
        job.params.coile = c.coile;
        test::FakeUi ui;
        ASSERT_NO_THROW(exportdochmpkt(job, ui, dir / "a.xyz", c.separator));
        EXPECT_EQ(read_file(dir / "a.xyz"), c.expected) << c.separator;
    }
}

TEST(CloudExport, BrightnessRangeModeUsesThePicturesOwnRange) {
    TempDir dir;
    Job job = job_with({{rgb(100, 100, 100), rgb(200, 200, 200)}});
    // rodz_anal 1 maps the picture's own darkest and brightest values, 100 and 200, to Z -2 and 0.
    job.params.rodz_anal = 1;
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdochmpkt(job, ui, dir / "a.xyz", ' '));
    EXPECT_EQ(read_file(dir / "a.xyz"), "0 0 -2\r\n1 0 0\r\n");
}

TEST(CloudExport, NoPictureGivesAnEmptyFile) {
    TempDir dir;
    Job job;
    test::FakeUi ui;
    // Without a picture the cloud export writes an empty file and does not throw, while PLY and
    // STL refuse.
    ASSERT_NO_THROW(exportdochmpkt(job, ui, dir / "a.xyz", ' '));
    EXPECT_EQ(read_file(dir / "a.xyz"), "");
}

TEST(CloudExport, ReadsBackThroughTheXyzReader) {
    TempDir dir;
    Job job = job_with({{kBlack, kWhite, kGrey51}, {kGrey51, kBlack, kWhite}});
    job.params.coile = 0.25;
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdochmpkt(job, ui, dir / "a.xyz", ' '));
    // Read back with wczytaj_xyz: index 0 is the black top-left pixel at Y 0.25, index 4 the black
    // middle pixel of the lower row at X 0.25, index 5 the white one at X 0.5.
    const ttabl_plt3d points = wczytaj_xyz(read_file(dir / "a.xyz"));
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[0], (pktstl{0, 0.25f, -2}));
    EXPECT_EQ(points[4], (pktstl{0.25f, 0, -2}));
    EXPECT_EQ(points[5], (pktstl{0.5f, 0, 0}));
}

TEST(ExportCancel, KeepsAnEarlierFile) {
    TempDir dir;
    Job job = job_with({{kBlack, kWhite}, {kWhite, kWhite}, {kWhite, kWhite}});
    for (const char* name : {"a.xyz", "a.ply", "a.stl"}) {
        test::write_bytes(dir / name, "earlier");
        test::FakeUi ui;
        // With cancel_after 0 each writer throws Cancelled; the file written earlier keeps its
        // content and no beep sounds.
        ui.cancel_after = 0;
        const std::filesystem::path path = dir / name;
        const auto write = [&] {
            if (path.extension() == ".xyz") exportdochmpkt(job, ui, path, ' ');
            if (path.extension() == ".ply") exportdoply(job, ui, path, "");
            if (path.extension() == ".stl") exportdostl(job, ui, path);
        };
        EXPECT_THROW(write(), Cancelled) << name;
        EXPECT_EQ(read_file(path), "earlier") << name;
        EXPECT_EQ(ui.beeps, 0) << name;
        // The directory holds only the earlier file, so no temporary file is left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "temporary left";
        std::filesystem::remove(path);
    }
}

TEST(PlyExport, TwoByTwoPictureByteExact) {
    TempDir dir;
    Job job = job_with({{kBlack, kWhite}, {kGrey51, kWhite}});
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdoply(job, ui, dir / "a.ply", "scan.xyz"));
    // Header, four vertices in picture order and one quad; the face lists vertices 2, 3, 1, 0,
    // that is lower-left, lower-right, upper-right, upper-left.
    EXPECT_EQ(read_file(dir / "a.ply"),
              "ply\r\nformat ascii 1.0\r\n"
              "comment Created by kyv ver.20141216 - https://velkaro.example, source file:scan.xyz\r\n"
              "element vertex 4\r\nproperty float x\r\nproperty float y\r\nproperty float z\r\n"
              "element face 1\r\nproperty list uchar uint vertex_indices\r\nend_header\r\n"
              "0 1 -2\r\n1 1 0\r\n0 0 -1.6\r\n1 0 0\r\n"
              "4 2 3 1 0\r\n");
    EXPECT_EQ(ui.koms.front(), "Generating cloud: /pics/kot.bmp x=2mm, y=2mm");
    EXPECT_EQ(ui.beeps, 1);
}

TEST(PlyExport, CountsMatchLinesAndSingleRowHasNoFaces) {
    struct Case {
        int w, h;
        const char* first_face;
    };
    // For 3 x 2 the first face is 3 4 1 0: a = 0 and w = 3 give a + w, a + w + 1, a + 1, a;
    // one-row and one-pixel pictures have no faces.
    const Case cases[] = {{3, 2, "4 3 4 1 0"}, {4, 3, "4 4 5 1 0"}, {5, 1, nullptr}, {1, 1, nullptr}};
    for (const Case& c : cases) {
        TempDir dir;
        Job job =
            job_with(std::vector<std::vector<std::uint32_t>>(c.h, std::vector<std::uint32_t>(c.w, kWhite)));
        test::FakeUi ui;
        ASSERT_NO_THROW(exportdoply(job, ui, dir / "a.ply", ""));
        const std::string text = read_file(dir / "a.ply");
        // A grid of w x h vertices has (w - 1)(h - 1) quads, for example 2 for 3 x 2.
        const int faces = (c.w - 1) * (c.h - 1);
        EXPECT_NE(text.find("element vertex " + std::to_string(c.w * c.h) + "\r\n"), std::string::npos);
        EXPECT_NE(text.find("element face " + std::to_string(faces) + "\r\n"), std::string::npos);
        // 12 is the length of end_header\r\n; every body line is one vertex or one face.
        const std::size_t body = text.find("end_header\r\n") + 12;
        int lines = 0;
        for (std::size_t i = body; i < text.size(); ++i) lines += text[i] == '\n';
        EXPECT_EQ(lines, c.w * c.h + faces) << c.w << "x" << c.h;
        if (c.first_face) {
            EXPECT_NE(text.find(std::string("\r\n") + c.first_face + "\r\n"), std::string::npos);
        }
    }
}

TEST(PlyExport, FaceIndicesAcrossDigitsAndRows) {
    // 12 x 11 pixels: indices cross 9/10 and 99/100 and jump at every row end.
    const int w = 12, h = 11;
    TempDir dir;
    Job job = job_with(std::vector<std::vector<std::uint32_t>>(h, std::vector<std::uint32_t>(w, kWhite)));
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdoply(job, ui, dir / "a.ply", ""));
    std::string faces;
    for (int r = 0; r + 1 < h; ++r) {
        for (int c = 0; c + 1 < w; ++c) {
            const int a = r * w + c;
            // a is the upper-left corner of the quad and a + w the one below it in the next, lower
            // row, giving lower-left, lower-right, upper-right, upper-left.
            faces += "4 " + std::to_string(a + w) + " " + std::to_string(a + w + 1) + " " +
                     std::to_string(a + 1) + " " + std::to_string(a) + "\r\n";
        }
    }
    const std::string text = read_file(dir / "a.ply");
    ASSERT_GE(text.size(), faces.size());
    // The faces are the last part of the file, so the expected list must match its tail exactly.
    EXPECT_EQ(text.substr(text.size() - faces.size()), faces);
}

TEST(PlyExport, FacesRunCounterClockwiseSeenFromAbove) {
    TempDir dir;
    Job job = job_with({{kWhite, kBlack, kWhite}, {kGrey51, kWhite, kBlack}, {kWhite, kWhite, kWhite}});
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdoply(job, ui, dir / "a.ply", ""));
    std::istringstream text(read_file(dir / "a.ply"));
    std::string line;
    // Skips the header; std::getline keeps the \r of each \r\n line, hence the comparison with
    // end_header\r.
    while (std::getline(text, line) && line != "end_header\r") {
    }
    std::vector<std::pair<double, double>> xy(9);
    // Reads X and Y of the nine vertices; Z goes into line and is not used.
    for (auto& [x, y] : xy) text >> x >> y >> line;
    int faces = 0;
    // Reads faces until extraction fails at the end of the file.
    for (int n, i[4]; text >> n >> i[0] >> i[1] >> i[2] >> i[3]; ++faces) {
        ASSERT_EQ(n, 4);
        double twice_area = 0;  // shoelace: positive for a counter-clockwise polygon
        for (int k = 0; k < 4; ++k) {
            const auto [x0, y0] = xy[static_cast<std::size_t>(i[k])];
            const auto [x1, y1] = xy[static_cast<std::size_t>(i[(k + 1) % 4])];
            twice_area += x0 * y1 - x1 * y0;
        }
        EXPECT_GT(twice_area, 0) << "face " << faces;
    }
    EXPECT_EQ(faces, 4);
}

TEST(ReliefExport, EveryWriterWarnsPerDeepPoint) {
    // Black reaches Z -2000.
    using Writer = void (*)(Job&, UiPort&, const std::filesystem::path&);
    const Writer writers[] = {
        [](Job& j, UiPort& u, const std::filesystem::path& f) { exportdochmpkt(j, u, f, ' '); },
        [](Job& j, UiPort& u, const std::filesystem::path& f) { exportdoply(j, u, f, ""); },
        [](Job& j, UiPort& u, const std::filesystem::path& f) { exportdostl(j, u, f); },
    };
    for (const Writer write : writers) {
        TempDir dir;
        Job job = job_with({{kBlack, kWhite}, {kBlack, kWhite}});
        // With this depth the two black pixels reach Z -2000, so each writer reports one message
        // per such point, two in all; the white points give none.
        job.params.z_maxgleb = -2000;
        test::FakeUi ui;
        ASSERT_NO_THROW(write(job, ui, dir / "out"));
        EXPECT_EQ(ui.messages, (std::vector<std::string>{"Z>1000 =-2000", "Z>1000 =-2000"}));
    }
}

TEST(PlyExport, NoPictureIsRefused) {
    TempDir dir;
    Job job;
    test::FakeUi ui;
    EXPECT_THROW(exportdoply(job, ui, dir / "a.ply", ""), Error);
    EXPECT_THROW(exportdostl(job, ui, dir / "a.stl"), Error);
    // The refused PLY export leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.ply"));
}

TEST(StlExport, PadrPadsOrCuts) {
    // padr pads with dots up to the length or cuts to it.
    EXPECT_EQ(padr("abc", 5), "abc..");
    EXPECT_EQ(padr("abcdef", 3), "abc");
    EXPECT_EQ(padr("abc", 3), "abc");
    // The fixed prefix is 27 bytes; with the 7-byte name and 46 dots the header is exactly 80
    // bytes.
    EXPECT_EQ(stl_header("pic.stl"), "Binary STL output from KYV:pic.stl" + std::string(46, '.'));
    // A 64-byte name would reach 91 bytes; the header is cut to 80 and still ends in a dot,
    // leaving 52 name bytes after the prefix.
    const std::string cut = stl_header(std::string(60, 'n') + ".stl");
    EXPECT_EQ(cut.size(), 80u);
    EXPECT_EQ(cut.back(), '.');
    EXPECT_EQ(cut.substr(27, 52), std::string(52, 'n'));
    // The non-ASCII letter becomes one ?, not one per UTF-8 byte.
    EXPECT_EQ(stl_header("żaba.stl").substr(27, 8), "?aba.stl");
}

float float_at(const std::string& bytes, std::size_t offset) {
    float v;
    // Copies the four bytes as they lie, so the float is read in the host's byte order.
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

TEST(StlExport, TwoByTwoPictureByteExact) {
    TempDir dir;
    Job job = job_with({{kBlack, kWhite}, {kGrey51, kWhite}});
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdostl(job, ui, dir / "pic.stl"));
    const std::string bytes = read_file(dir / "pic.stl");
    // 184 = 80 header bytes + 4 count bytes + 2 facets of 50 bytes, each 12 floats plus 2
    // attribute bytes.
    ASSERT_EQ(bytes.size(), 184u);
    EXPECT_EQ(bytes.substr(0, 80), "Binary STL output from KYV:pic.stl" + std::string(46, '.'));
    // The facet count 2 as a little-endian 32-bit integer.
    EXPECT_EQ(bytes.substr(80, 4), std::string("\x02\x00\x00\x00", 4));
    // The top row at Y 1. Facet 1: bottom-left, top-right, top-left; facet 2: bottom-left,
    // bottom-right, top-right.
    const float expected[2][12] = {{0, 0, 0, 0, 0, -1.6f, 1, 1, 0, 0, 1, -2},
                                   {0, 0, 0, 0, 0, -1.6f, 1, 0, 0, 1, 1, 0}};
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(float_at(bytes, 84 + 50 * f + 4 * i), expected[f][i]) << f << ":" << i;
        EXPECT_EQ(bytes.substr(84 + 50 * f + 48, 2), std::string("\0\0", 2));
    }
    EXPECT_EQ(ui.koms, (std::vector<std::string>{"Saving head STL", "Saving triangles 2", "End"}));
    EXPECT_EQ(ui.gauge_maximum, 0);
    EXPECT_EQ(ui.beeps, 1);
}

TEST(StlExport, FacetsRunCounterClockwiseSeenFromAbove) {
    TempDir dir;
    Job job = job_with({{kWhite, kBlack, kWhite}, {kGrey51, kWhite, kBlack}, {kWhite, kWhite, kWhite}});
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdostl(job, ui, dir / "a.stl"));
    Geometry g;
    // Read back with the STL reader: 3 x 3 pixels give 2 x 2 quads of two triangles each, 8 in
    // all.
    const StlInfo info = wczytaj_stl(read_file(dir / "a.stl"), g, ui);
    ASSERT_EQ(info.ilosc, 8);
    for (const vertstlv& t : g.tabltrk) {
        // Z part of (v2 - v1) x (v3 - v1), positive when the corners turn counter-clockwise seen
        // from above.
        const double cross = (static_cast<double>(t.v2.x) - t.v1.x) * (static_cast<double>(t.v3.y) - t.v1.y) -
                             (static_cast<double>(t.v2.y) - t.v1.y) * (static_cast<double>(t.v3.x) - t.v1.x);
        EXPECT_GT(cross, 0);
    }
}

TEST(StlExport, CornersLieWhereTheReliefCutsTheSamePixels) {
    // A picture that differs from its mirror image: each cutting point of the relief G-code at a
    // pixel's X and Y must find a mesh corner there at the same depth.
    TempDir dir;
    // 3 x 2 pixels at step 0.2 give 6 distinct corners; corner_z maps each corner's X and Y to its
    // Z.
    Job job = job_with({{kWhite, kBlack, kBlack}, {kWhite, kWhite, rgb(128, 128, 128)}});
    job.params.coile = 0.2;
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdostl(job, ui, dir / "a.stl"));
    Geometry mesh;
    wczytaj_stl(read_file(dir / "a.stl"), mesh, ui);
    std::map<std::pair<float, float>, float> corner_z;
    for (const vertstlv& t : mesh.tabltrk)
        for (const pktstl& v : {t.v1, t.v2, t.v3}) corner_z[{v.x, v.y}] = v.z;
    ASSERT_EQ(corner_z.size(), 6u);
    // Generates the relief G-code for the same job; its points land in job.geometry.tabl_cnc.
    ASSERT_TRUE(generuj_ufrez(job, ui, dir / "a.cnc").written);
    int compared = 0;
    const Ttabl_cnc& t = job.geometry.tabl_cnc;
    for (std::size_t i = 1; i < t.size(); ++i) {
        const pkt_cnc& p = t[i];
        // Lifts, steps to the next row, and points the cutter leaves down or up at the same place.
        if (p.p1.z > 0 || p.p1.y != t[i - 1].p1.y) continue;
        if (i + 1 < t.size() && t[i + 1].p1.x == p.p1.x && t[i + 1].p1.y == p.p1.y) continue;
        const auto at = corner_z.find({p.p1.x, p.p1.y});
        // Each cutting point must hit a mesh corner exactly, with the same Z.
        ASSERT_NE(at, corner_z.end()) << p.p1.x << " " << p.p1.y;
        EXPECT_EQ(at->second, p.p1.z) << p.p1.x << " " << p.p1.y;
        ++compared;
    }
    // At least four cutting points must have been compared, so the check cannot pass with none.
    EXPECT_GE(compared, 4);
}

TEST(StlExport, SingleRowGivesHeaderAndZeroCount) {
    TempDir dir;
    Job job = job_with({{kBlack, kWhite, kWhite}});
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdostl(job, ui, dir / "a.stl"));
    const std::string bytes = read_file(dir / "a.stl");
    // One row gives no quads: only the 80-byte header and a zero count.
    ASSERT_EQ(bytes.size(), 84u);
    EXPECT_EQ(bytes.substr(80), std::string(4, '\0'));
}

TEST(StlExport, ReadsBackIntoTheSameCorners) {
    TempDir dir;
    Job job = job_with({{kBlack, kWhite}, {kGrey51, kWhite}});
    job.params.coile = 0.2;
    test::FakeUi ui;
    ASSERT_NO_THROW(exportdostl(job, ui, dir / "a.stl"));
    Geometry g;
    const StlInfo info = wczytaj_stl(read_file(dir / "a.stl"), g, ui);
    // rfind at position 0 checks that the header starts with the prefix and the file name.
    EXPECT_EQ(info.naglowek.rfind("Binary STL output from KYV:a.stl", 0), 0u);
    ASSERT_EQ(g.tabltrk.size(), 2u);
    // With step 0.2, facet 1's third corner is the black top-left pixel at Y 0.2 and Z -2, facet
    // 2's second corner is the white bottom-right one at X 0.2, and the written normal is zero.
    EXPECT_EQ(g.tabltrk[0].v3, (pktstl{0, 0.2f, -2}));
    EXPECT_EQ(g.tabltrk[1].v2, (pktstl{0.2f, 0, 0}));
    EXPECT_EQ(g.tabltrk[1].vn, (pktstl{0, 0, 0}));
}

}  // namespace
}  // namespace velkaro
