// XYZ point lists: marks found by the first pass, tolerant lines, extra columns.
#include "core/formats/xyz.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// Each case pairs a text with the separator and decimal mark xyz_marks must find. Commas inside
// numbers with spaces between them make the comma decimal. Points inside numbers with commas
// between them make the comma the separator. Plain integers, semicolons or an empty text leave the
// space and the point.
TEST(XyzMarks, DecidedByTheFirstLines) {
    struct Case {
        const char* text;
        char separator, decimal;
    };
    const Case cases[] = {
        {"1,5 2,5 -0,75\r\n10,0 20,0 -1,0\r\n", ' ', ','},
        {"1.5,2.5,-0.75\n", ',', '.'},
        {"10 20 -1\n", ' ', '.'},
        {"1;2;3\n", ' ', '.'},
        {"1,5 2,5 -0,75\n1.5 2.5 -0.75\n", ' ', '.'},  // the last matching line decides
        {"", ' ', '.'},
    };
    for (const Case& c : cases) {
        const XyzMarks m = xyz_marks(c.text);
        EXPECT_EQ(m.zn_rozdz, c.separator) << c.text;
        EXPECT_EQ(m.zn_dzies, c.decimal) << c.text;
    }
    // Only the first 10 lines count.
    std::string text;
    // Ten plain lines come first. The eleventh line's commas would make the comma decimal if that
    // line were read, so a point here shows the scan stopped after ten.
    for (int i = 0; i < 10; ++i) text += "1 2 3\n";
    EXPECT_EQ(xyz_marks(text + "1,5 2,5 3,5\n").zn_dzies, '.');
}

TEST(XyzLine, PointsAndNonPoints) {
    struct Case {
        const char* line;
        char separator, decimal;
        bool ok;
        pktstl p;
    };
    // A line needs three numbers. Two numbers, none, a number with two points or a minus after
    // digits is refused, while letters and '=' before a number, as in X=1.5, are passed over.
    const Case cases[] = {
        {"1.5 2.5 -0.75", ' ', '.', true, {1.5f, 2.5f, -0.75f}},
        {"1,5 2,5 -0,75", ' ', ',', true, {1.5f, 2.5f, -0.75f}},
        {"1.5,2.5,-0.75", ',', '.', true, {1.5f, 2.5f, -0.75f}},
        {"X=1.5 Y=2 Z=3", ' ', '.', true, {1.5f, 2, 3}},
        {"10 20 -1", ' ', '.', true, {10, 20, -1}},
        {"1 2 3 255 128 0", ' ', '.', true, {1, 2, 3}},  // scanner colour columns are ignored
        {"1.0 2.0 3.0 0.5", ' ', '.', true, {1, 2, 3}},
        {"1.5\t2.5\t3.5", ' ', '.', false, {}},  // tabs are dropped and the numbers run together
        {"1;2;3", ' ', '.', false, {}},
        {"1.5 2.5", ' ', '.', false, {}},
        {"X Y Z", ' ', '.', false, {}},
        {"1 2 3", ' ', '.', true, {1, 2, 3}},
        {"1.2.3 4 5", ' ', '.', false, {}},
        {"1 2- 3 4", ' ', '.', false, {}},
        {"1e5 2 3", ' ', '.', true, {15, 2, 3}},  // exponent letters are dropped
    };
    for (const Case& c : cases) {
        const twyn_p3d w = oddaj_wspxyz(c.line, c.separator, c.decimal);
        EXPECT_EQ(w.czy_ok, c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(w.p, c.p) << c.line;
        }
    }
}

TEST(XyzRead, WholeFileWithCollapsedSpaces) {
    // The header, the blank line and the two-number line give no point, and the run of three
    // spaces still counts as one separator.
    const ttabl_plt3d points = wczytaj_xyz("X Y Z\r\n1,5   2,5 -0,75\r\n\r\n10,0 20,0 -1,0\r\n1 2\r\n");
    EXPECT_EQ(points, (ttabl_plt3d{{1.5f, 2.5f, -0.75f}, {10, 20, -1}}));
    EXPECT_TRUE(wczytaj_xyz("1;2;3\n4;5;6\n").empty());
    // Each comma is counted, the two side by side too, so a,b,,c gives 3.
    EXPECT_EQ(ile_znakow("a,b,,c", ','), 3);
}

}  // namespace
}  // namespace velkaro
