// Plain G-code: table dump, range file and the tolerant reader.
#include "core/formats/gcode_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/formats/text_scan.h"
#include "core/io/file_io.h"
#include "core/text/error.h"
#include "core/text/number_format.h"
#include "formats_test_support.h"

namespace velkaro {
namespace {

using test::TempDir;

// Builds a point from its coordinates and kind, with the trailing field left at 0.
pkt_cnc pt(float x, float y, float z, std::uint8_t typ = 0) {
    return {{x, y, z}, typ, 0};
}

// The first value is written as the F word (F400), and the second is the safe height used for the
// opening and closing G00 Z lifts.
const CncProgramFrame kFrame{400, 2};

TEST(GcodeDump, WritesOneLinePerPointWithMoveWord) {
    TempDir dir;
    // The kinds run 2, 0, 1, 3, 9. The expected text shows kinds 1 and 3 written as G00 and the
    // others as G01. Z 1.23456 is rounded to four places (1.2346), and x -0.00004 rounds to zero
    // and is written as x0 with no minus sign.
    const Ttabl_cnc table = {pt(10, 2.5f, 2, 2), pt(0, 0, 1.23456f, 0), pt(1, 2, 0, 1), pt(3, 4, 5, 3),
                             pt(-0.00004f, 7, 8, 9)};
    ASSERT_TRUE(zapisz_cnc(table, kFrame, '.', dir / "a.cnc"));
    // The header is G21, G90 and F400, then a lift to the safe height, one CRLF line per point,
    // and the same lift again at the end.
    EXPECT_EQ(read_file(dir / "a.cnc"),
              "G21\r\nG90\r\nF400\r\nG00 Z2\r\n"
              "G01 x10 y2.5 z2\r\nG01 x0 y0 z1.2346\r\nG00 x1 y2 z0\r\nG00 x3 y4 z5\r\nG01 x0 y7 z8\r\n"
              "G00 Z2\r\n");
}

// Whatever the first point's kind, a program that starts below the safe height gets there from
// above it at feed, so no rapid plunges into the stock; it always ends lifted.
TEST(GcodeDump, ApproachesAFirstPointBelowTheSafeHeight) {
    struct Case {
        pkt_cnc first;
        double z_wysnad;
        const char* expected;
    };
    // For a first point below the safe height, the code lifts, moves rapidly over x and y with no
    // z, then goes down with G01. A z of 1.99999 rounds to 2 at four places, so it counts as at
    // the safe height and keeps its own move word. Z 5 is above the safe height and also needs no
    // approach.
    const Case cases[] = {
        {pt(25.4f, 25.4f, -2, 1), 2, "G00 Z2\r\nG00 x25.4 y25.4\r\nG01 x25.4 y25.4 z-2\r\n"},
        {pt(1, 2, -0.5f, 0), 2.5, "G00 Z2.5\r\nG00 x1 y2\r\nG01 x1 y2 z-0.5\r\n"},
        {pt(1, 2, 1.99999f, 1), 2, "G00 Z2\r\nG00 x1 y2 z2\r\n"},  // at the safe height once written
        {pt(1, 2, 5, 1), 2, "G00 Z2\r\nG00 x1 y2 z5\r\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        ASSERT_TRUE(zapisz_cnc({c.first}, {400, c.z_wysnad}, '.', dir / "a.cnc"));
        // The closing lift repeats the frame's safe height, so it tracks z_wysnad rather than
        // staying fixed at 2.
        const std::string lift = c.z_wysnad == 2 ? "G00 Z2\r\n" : "G00 Z2.5\r\n";
        EXPECT_EQ(read_file(dir / "a.cnc"), "G21\r\nG90\r\nF400\r\n" + std::string(c.expected) + lift)
            << c.first.p1.z;
    }
}

// The separator given by the caller goes into every number, the Z of the lift lines included.
TEST(GcodeDump, UsesTheRegionalSeparator) {
    TempDir dir;
    ASSERT_TRUE(zapisz_cnc({pt(1.5f, -2.25f, 2.5f, 2)}, {400, 2.5}, ',', dir / "a.cnc"));
    EXPECT_EQ(read_file(dir / "a.cnc"),
              "G21\r\nG90\r\nF400\r\nG00 Z2,5\r\nG01 x1,5 y-2,25 z2,5\r\nG00 Z2,5\r\n");
}

// An empty table returns false before any file is opened. No new file appears, and an existing
// file keeps its old bytes.
TEST(GcodeDump, EmptyTableCreatesNoFileAndKeepsAnEarlierOne) {
    TempDir dir;
    EXPECT_FALSE(zapisz_cnc({}, kFrame, '.', dir / "a.cnc"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.cnc"));
    test::write_bytes(dir / "b.cnc", "old");
    EXPECT_FALSE(zapisz_cnc({}, kFrame, '.', dir / "b.cnc"));
    EXPECT_EQ(read_file(dir / "b.cnc"), "old");
}

// A target in a directory that does not exist throws Error rather than returning false.
TEST(GcodeDump, UnwritableTargetThrows) {
    TempDir dir;
    EXPECT_THROW(zapisz_cnc({pt(1, 2, 3)}, kFrame, '.', dir / "missing" / "a.cnc"), Error);
}

TEST(GcodeRange, WritesSetUpThenTheSelectedPointsThenTheLift) {
    TempDir dir;
    const Ttabl_cnc table = {pt(0, 0, 2, 1), pt(0, 0, -2, 2), pt(12.5f, 0, -2, 2)};
    // Both ends of the range are inclusive: 0..2 writes all three points. The first point sits at
    // the safe height, so it needs no approach.
    ASSERT_TRUE(zapisz_cnc(table, kFrame, 0, 2, '.', dir / "r.cnc"));
    EXPECT_EQ(
        read_file(dir / "r.cnc"),
        "G21\r\nG90\r\nF400\r\nG00 Z2\r\nG00 x0 y0 z2\r\nG01 x0 y0 z-2\r\nG01 x12.5 y0 z-2\r\nG00 Z2\r\n");
    // A range that starts mid-cut is approached from above.
    ASSERT_TRUE(zapisz_cnc(table, kFrame, 2, 2, '.', dir / "r.cnc"));
    EXPECT_EQ(read_file(dir / "r.cnc"),
              "G21\r\nG90\r\nF400\r\nG00 Z2\r\nG00 x12.5 y0\r\nG01 x12.5 y0 z-2\r\nG00 Z2\r\n");
}

TEST(GcodeRange, SelectionIsLimitedToExistingPoints) {
    struct Case {
        long long odp, dop;
        const char* points;
    };
    const Ttabl_cnc table = {pt(0, 0, 3), pt(1, 0, 3), pt(2, 0, 3)};
    // The range ends are clamped to the table: 1..99 stops at index 2, and -5..0 starts at 0. An
    // inverted range or one wholly outside the table still returns true and writes only the header
    // and the closing lift. All points here are at z 3, above the safe height, so none is
    // approached.
    const Case cases[] = {
        {1, 1, "G00 Z2\r\nG01 x1 y0 z3\r\n"},
        {1, 99, "G00 Z2\r\nG01 x1 y0 z3\r\nG01 x2 y0 z3\r\n"},  // the slider kept an older maximum
        {-5, 0, "G00 Z2\r\nG01 x0 y0 z3\r\n"},
        {2, 1, ""},  // inverted: only the set-up and the lift
        {7, 9, ""},  // nothing of it exists
    };
    TempDir dir;
    for (const Case& c : cases) {
        ASSERT_TRUE(zapisz_cnc(table, kFrame, c.odp, c.dop, '.', dir / "r.cnc"));
        EXPECT_EQ(read_file(dir / "r.cnc"), "G21\r\nG90\r\nF400\r\n" + std::string(c.points) + "G00 Z2\r\n")
            << c.odp << ".." << c.dop;
    }
    // An empty table fails even when the range is valid, and no file is created.
    EXPECT_FALSE(zapisz_cnc({}, kFrame, 0, 0, '.', dir / "none.cnc"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.cnc"));
}

TEST(GcodeClean, LinesKeptOrDropped) {
    struct Case {
        const char* raw;
        const char* cleaned;
    };
    // The cases show the cleaner upper-casing the line, trimming it, collapsing runs of spaces and
    // dropping an "N10 " block number. A block number glued to the next word drops the whole line.
    // Text from ';' is cut, but the space before it is kept. Lines with parentheses, '%', M30, T,
    // S and F words are dropped, and so is M3. G20, G91 and M05 survive. A tab inside the line is
    // kept, and the trailing CR is removed.
    const Case cases[] = {
        {"  n10   g01  x1 y2 ", "G01 X1 Y2"},
        {"N10G01X1", ""},  // block number without a space
        {"; comment", ""},
        {"G01 X1 ; move", "G01 X1 "},
        {"G1X5Y6", "G1X5Y6"},
        {"(PROGRAM START)", ""},
        {"%", ""},
        {"M30", ""},
        {"T1 M6", ""},
        {"S1000 M03", ""},
        {"F300", ""},
        {"G01 F300", ""},
        {"G20", "G20"},
        {"G91", "G91"},
        {"M05", "M05"},
        {"M3", ""},
        {"\tG0\tX1\r", "G0\tX1"},
        {"", ""},
        {"N10 ;x", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(oczysczdcnc(c.raw), c.cleaned) << c.raw;
}

TEST(GcodeParse, WordsAndFlags) {
    // pol holds the last recognized word on the line, and the czy flags record which letters were
    // seen. F carries the feed's value.
    sxyz w = oddaj_wspcnc("G01 X1 F300");
    EXPECT_EQ(w.pol, "G01");
    EXPECT_TRUE(w.czyx && w.czyr && w.czyf);
    EXPECT_FALSE(w.czyy || w.czyz);
    EXPECT_EQ(w.F, 300);
    // With M05 on the line, pol becomes M05 and the Z word is not flagged.
    w = oddaj_wspcnc("G0 Z5 M05");
    EXPECT_EQ(w.pol, "M05");
    EXPECT_TRUE(w.czyr);
    EXPECT_FALSE(w.czyz);
    // When two recognized words appear, the later one wins. G02 is not recognized, and G20 alone
    // does not set czyr.
    EXPECT_EQ(oddaj_wspcnc("M05 M03").pol, "M03");
    EXPECT_EQ(oddaj_wspcnc("G02 X1").pol, "");
    EXPECT_FALSE(oddaj_wspcnc("G20").czyr);
}

TEST(GcodeParse, NumberAfterLetter) {
    // A comma is accepted as the decimal point. A missing letter gives 0.
    EXPECT_FLOAT_EQ(oddajwz("X1.5", 'X'), 1.5f);
    EXPECT_FLOAT_EQ(oddajwz("X1,5", 'X'), 1.5f);
    EXPECT_FLOAT_EQ(oddajwz("G1X-5Y6", 'X'), -5.0f);
    EXPECT_FLOAT_EQ(oddajwz("Y2", 'X'), 0.0f);
    // A value far below the float range becomes 0, and 16777217 is 2^24+1, which a float cannot
    // hold, so it rounds to 16777216.
    EXPECT_EQ(oddajwz("X0.0000000000000000000000000000000000000000000000001", 'X'), 0.0f);
    EXPECT_EQ(oddajwz("X16777217", 'X'), 16777216.0f);  // rounded once to the nearest float
    // Rejected forms are a leading plus, an empty number, a space after the letter, a lone or
    // doubled minus, a second separator, a minus inside the number, and a value beyond the float
    // range.
    for (const char* bad : {"X+1", "X", "X -1", "X-", "X1.2.3", "X1-2", "X--1", "X1.5,2",
                            "X1000000000000000000000000000000000000000000"}) {
        EXPECT_THROW(oddajwz(bad, 'X'), Error) << bad;
    }
    const struct {
        const char* line;
        char letter;
        const char* word;
    } words[] = {{"G00 X1-2 Y3", 'X', "X1-2"},
                 {"G00 X+1", 'X', "X+1"},
                 {"G1X5Y+6Z1", 'Y', "Y+6"},
                 {"G00 X", 'X', "X"},
                 {"X1.2.3", 'X', "X1.2.3"}};
    // The error carries the whole offending word, which runs up to the next space or the next
    // letter. That is why "G1X5Y+6Z1" reports "Y+6".
    for (const auto& c : words) {
        try {
            oddajwz(c.line, c.letter);
            ADD_FAILURE() << c.line;
        } catch (const CncWordError& e) {
            EXPECT_EQ(e.word(), c.word);
            EXPECT_EQ(e.what(), std::string("the word \"") + c.word + "\" is not a valid number");
        }
    }
}

TEST(GcodeRead, ModalCoordinatesTypesAndBounds) {
    Geometry g;
    g.tabl_cnc = {pt(9, 9, 9)};
    // Lines may end with CRLF, LF or a lone CR. The table's earlier contents are replaced.
    // Coordinates missing from a line keep their last value, starting from 0. The "S1000 M03" line
    // adds no point, and X 1.23456 is stored rounded to 1.2346.
    wczytaj_cnc(
        "%\r\n(PROGRAM START)\r\nN10 G01 X1 Y2\r\nZ-0.5\nG0 Z5 M05\rM03\n"
        "G01 X1.23456 F300\nG20 X3\nS1000 M03\nG1X5Y6",
        g);
    const Ttabl_cnc expected = {pt(1, 2, 0),           pt(1, 2, -0.5f), pt(1, 2, -0.5f, 1), pt(1, 2, -0.5f),
                                pt(1.2346f, 2, -0.5f), pt(3, 2, -0.5f), pt(5, 6, -0.5f)};
    EXPECT_EQ(g.tabl_cnc, expected);
    // The bounds span only the points read: the lowest z is -0.5 and the highest is 0.
    EXPECT_EQ(g.pmin, (pktstl{1, 2, -0.5f}));
    EXPECT_EQ(g.pmax, (pktstl{5, 6, 0}));
}

TEST(GcodeRead, ConversionErrorKeepsPointsReadSoFar) {
    Geometry g;
    try {
        wczytaj_cnc("X1 Y1\nX2 Y2\nG00 X+1\nX3 Y3\n", g);
        FAIL();
    } catch (const CncWordError& e) {
        EXPECT_EQ(e.line(), 3u);
        EXPECT_STREQ(e.what(), "line 3: the word \"X+1\" is not a valid number");
    }
    EXPECT_EQ(g.tabl_cnc, (Ttabl_cnc{pt(1, 1, 0), pt(2, 2, 0)}));
    EXPECT_EQ(g.pmax.x, 2.0f);
}

TEST(GcodeRead, FileErrorNamesFileLineAndWordInTheLanguageLoaded) {
    TempDir dir;
    // Blank lines and comments count: the word stands on line 5 of the file.
    test::write_bytes(dir / "a.cnc", "X1\r\n\r\n(note)\r\nX2\r\nG00 x+1 Y2\r\n");
    const std::string file = (dir / "a.cnc").string();
    LanguageTexts polish;
    // The template's {file}, {line} and {word} placeholders are filled from the error. A default
    // LanguageTexts gives the English message.
    polish.gcode_bad_word = "{file}, wiersz {line}: słowo \"{word}\" nie jest poprawną liczbą";
    const struct {
        LanguageTexts texts;
        std::string message;
    } cases[] = {
        {LanguageTexts{}, file + ", line 5: the word \"X+1\" is not a valid number"},
        {polish, file + ", wiersz 5: słowo \"X+1\" nie jest poprawną liczbą"},
    };
    for (const auto& c : cases) {
        Geometry g;
        try {
            wczytaj_cnc_plik(dir / "a.cnc", g, c.texts);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        // Both languages keep the two points read before the failing line.
        EXPECT_EQ(g.tabl_cnc.size(), 2u);
    }
}

TEST(GcodeRead, CommentsOnlyGiveAnEmptyTable) {
    Geometry g;
    g.tabl_cnc = {pt(9, 9, 9)};
    // A program made only of comments and blank lines leaves the table empty, clearing the point
    // set beforehand.
    wczytaj_cnc("; only\r\n\r\n(comments)\r\n", g);
    EXPECT_TRUE(g.tabl_cnc.empty());
}

TEST(GcodeRound, FourPlacesAgreeWithZaokr) {
    // zaokr_coord takes a short way for four places; it must give zaokr's value for every float.
    std::uint32_t bits = 12345;
    for (int i = 0; i < 200000; ++i) {
        // A linear congruential step makes a fixed, repeatable series of bit patterns, which are
        // reinterpreted as floats.
        bits = bits * 1664525u + 1013904223u;
        float v;
        std::memcpy(&v, &bits, 4);
        // Random bit patterns, and values near the halves of 1/10000 where the rounding direction matters.
        for (const float x : {v, static_cast<float>(i) * 0.00005f, -static_cast<float>(i) * 0.00005f}) {
            // Non-finite values are skipped, and so are magnitudes of 2^23 and above, since such
            // floats have no fractional part.
            if (!std::isfinite(x) || std::fabs(x) >= 8388608.0f) continue;
            const double expected = zaokr(x, 4);
            const double got = zaokr_coord(x, 4);
            // The comparison is bytewise, so a -0.0 against a 0.0 counts as a mismatch.
            ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << x;
        }
    }
}

TEST(GcodeRead, DumpReadsBackWithTheSameCoordinates) {
    TempDir dir;
    const Ttabl_cnc table = {pt(10, 2.5f, -0.25f, 2), pt(0, 0, 1.2346f, 1), pt(-3.1416f, 1e5f, 0.0001f, 3)};
    ASSERT_TRUE(zapisz_cnc(table, kFrame, '.', dir / "a.cnc"));
    Geometry g;
    // The first point is at z -0.25, below the safe height of 2. The read-back therefore starts
    // with the lift at (0,0,2) and the approach at (10,2.5,2), where z stays 2 because the
    // approach line carries no z.
    wczytaj_cnc(read_file(dir / "a.cnc"), g);
    // Around the points: the lift, the approach above the first point, and the last lift.
    ASSERT_EQ(g.tabl_cnc.size(), table.size() + 3);
    EXPECT_EQ(g.tabl_cnc[0].p1, (blxyz{0, 0, 2}));
    EXPECT_EQ(g.tabl_cnc[1].p1, (blxyz{10, 2.5f, 2}));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(g.tabl_cnc[i + 2].p1, table[i].p1) << i;
        // Every read-back point has kind 0, whatever kind it was written with.
        EXPECT_EQ(g.tabl_cnc[i + 2].typ, 0) << i;
    }
    // The closing lift keeps the last point's x and y and sets z to the safe height.
    EXPECT_EQ(g.tabl_cnc.back().p1, (blxyz{-3.1416f, 1e5f, 2}));
}

}  // namespace
}  // namespace velkaro
