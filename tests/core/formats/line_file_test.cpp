// Reading files in pieces gives the same lines, points and errors as reading them whole.
#include "core/formats/line_file.h"

#include <gtest/gtest.h>

#include "core/formats/gcode_table.h"
#include "core/formats/hpgl.h"
#include "core/formats/text_scan.h"
#include "core/formats/xyz.h"
#include "core/text/error.h"
#include "formats_test_support.h"

namespace velkaro {
namespace {

using test::TempDir;

// The callback returns true to keep the scan going, so every line is collected.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    for_each_line(text, [&](std::string_view l) { return lines.emplace_back(l), true; });
    return lines;
}

std::vector<std::string> file_lines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    for_each_file_line(path, [&](std::string_view l) { return lines.emplace_back(l), true; });
    return lines;
}

TEST(LineFile, LineEndsAcrossPieceBoundaries) {
    constexpr std::size_t kPiece = 1 << 20;
    struct Case {
        const char* name;
        std::string text;
    };
    // The fill is one byte short of kPiece, so the next byte is the last of the first MiB. This
    // puts a CR there with its LF first in the next MiB, or an LF at the very start of the next
    // MiB.
    const std::string fill(kPiece - 1, 'a');
    std::string mixed;  // every pairing of ends, at every offset within a word
    unsigned seed = 5;
    while (mixed.size() < kPiece + kPiece / 2) {
        // The step picks CR, LF, 'a' or 'b' from bits 16 and 17. It runs until the text reaches
        // 1.5 MiB, so line ends of every pairing land at the boundary.
        seed = seed * 1103515245u + 12345u;
        mixed += "\r\nab"[(seed >> 16) % 4];
    }
    const Case cases[] = {
        {"CR LF split over two pieces", fill + "\r\nb\r\n"},
        {"CR ends a piece, then CR", fill + "\r\rb"},
        {"LF starts a piece", fill + "a\nb"},
        {"line through three pieces", std::string(2 * kPiece + 5, 'x') + "\ny"},
        {"empty lines", "\r\n\n\r\r\nz\n"},
        {"no line end", "last"},
        {"empty file", ""},
        {"random ends over two pieces", mixed},
    };
    TempDir dir;
    for (const Case& c : cases) {
        test::write_bytes(dir / "t.txt", c.text);
        EXPECT_EQ(file_lines(dir / "t.txt"), lines_of(c.text)) << c.name;
        // The count equals the line count of the text with one character appended. A trailing line
        // end therefore adds an empty last line, and an empty file counts 1.
        EXPECT_EQ(count_file_lines(dir / "t.txt"), lines_of(c.text + "x").size()) << c.name;
    }
}

TEST(LineFile, ReservationFollowsTheFileSize) {
    // The result never exceeds the line count. At 1000000 bytes it is capped at a sixth of the
    // bytes, rounded up: 166667.
    EXPECT_EQ(points_to_reserve(10, 1000), 10u);              // ordinary lines: one point each
    EXPECT_EQ(points_to_reserve(1000000, 1000000), 166667u);  // empty lines: bounded by the bytes
}

TEST(LineFile, StopsWhenAsked) {
    TempDir dir;
    test::write_bytes(dir / "t.txt", "1\n2\n3\n");
    int seen = 0;
    // Returning false on the second line stops the scan, so the third line is never seen. A
    // missing file throws Error.
    for_each_file_line(dir / "t.txt", [&](std::string_view) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
    EXPECT_THROW(for_each_file_line(dir / "missing.txt", [](std::string_view) { return true; }), Error);
}

TEST(LineFile, FileReadersMatchTheWholeTextReaders) {
    TempDir dir;
    std::string gcode, xyz = "1,5 2,5 -0,75\r\n";
    // The G-code lines alternate LF and CRLF endings, and the XYZ lines use comma decimals with
    // lone CR endings. The first XYZ line makes the total 120001 points.
    for (int i = 0; i < 120000; ++i) {
        gcode += "N" + std::to_string(i) + " G01 X" + std::to_string(i % 977) + ".25 Z-" +
                 std::to_string(i % 3) + (i % 2 ? "\r\n" : "\n");
        xyz +=
            std::to_string(i) + ",5 " + std::to_string(i % 13) + ",25 -" + std::to_string(i % 7) + ",125\r";
    }
    test::write_bytes(dir / "a.cnc", gcode);
    test::write_bytes(dir / "a.xyz", xyz);
    Geometry whole, pieces;
    wczytaj_cnc(gcode, whole);
    wczytaj_cnc_plik(dir / "a.cnc", pieces);
    EXPECT_EQ(pieces.tabl_cnc, whole.tabl_cnc);
    EXPECT_EQ(pieces.tabl_cnc.size(), 120000u);
    EXPECT_EQ(pieces.pmax, whole.pmax);
    EXPECT_EQ(wczytaj_xyz_plik(dir / "a.xyz"), wczytaj_xyz(xyz));
    std::string plt = "IN;SP1;";
    for (int i = 0; i < 90000; ++i)
        plt += (i % 3 ? "PD" : "PU") + std::to_string(i) + "," + std::to_string(i % 500) + ";\n";
    test::write_bytes(dir / "a.plt", plt);
    JobParams params;
    NullUiPort ui;
    // HPGL is read with default JobParams. The test requires only that the piecewise and whole
    // readers agree.
    EXPECT_EQ(wczytaj_z_plt1_plik(dir / "a.plt", params, 4, ui), wczytaj_z_plt1(plt, params, 4, ui));
    EXPECT_EQ(wczytaj_xyz(xyz).size(), 120001u);
}

TEST(LineFile, GcodeFileErrorKeepsPointsAndMissingFileKeepsAll) {
    TempDir dir;
    test::write_bytes(dir / "a.cnc", "X1\nX2\nX+3\nX4\n");
    Geometry g;
    // The third line's X+3 fails. The first two points stay in the table, and a missing file then
    // throws without touching them.
    EXPECT_THROW(wczytaj_cnc_plik(dir / "a.cnc", g), Error);
    EXPECT_EQ(g.tabl_cnc.size(), 2u);
    EXPECT_THROW(wczytaj_cnc_plik(dir / "missing.cnc", g), Error);
    EXPECT_EQ(g.tabl_cnc.size(), 2u);
}

}  // namespace
}  // namespace velkaro
