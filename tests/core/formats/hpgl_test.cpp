// HPGL: the PU/PD reader with lift and plunge points, and the range writer.
#include "core/formats/hpgl.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/io/file_io.h"
#include "formats_test_support.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

// The default last field of 400 matches predkpracy in plotter_params.
pkt_cnc pt(float x, float y, float z, std::uint8_t typ, std::int32_t f = 400) {
    return {{x, y, z}, typ, f};
}

// 1016 plotter units come out as 25.4, i.e. 40 units per millimetre. z_wysnad and z_maxgleb become
// the z of pen-up and pen-down points.
JobParams plotter_params() {
    JobParams p;
    p.jednplt = 1016;
    p.z_wysnad = 2;
    p.z_maxgleb = -2;
    p.predkpracy = 400;
    return p;
}

// The file's first pen-up lifts from nowhere: it starts at the safe height, with no point at the
// depth before it (a rapid plunge at the origin).
const Ttabl_cnc kSquare = {pt(0, 0, 2, 1),          pt(0, 0, 2, 1),         pt(0, 0, 2, 1),
                           pt(0, 0, -2, 2),         pt(25.4f, 0, -2, 2),    pt(25.4f, 25.4f, -2, 2),
                           pt(25.4f, 25.4f, -2, 1), pt(25.4f, 25.4f, 2, 1), pt(0, 0, 2, 1)};

TEST(HpglRead, TenPointExampleOnOneLineAndSplitOverLines) {
    test::FakeUi ui;
    // The second text splits the same commands across CRLF, LF and CR line ends, even inside
    // "PU0,\r\n0;", and it gives the same table. Commands therefore end at ';', not at the line
    // end.
    EXPECT_EQ(wczytaj_z_plt1("IN;SP1;PU0,0;PD1016,0;PD1016,1016;PU0,0;", plotter_params(), 4, ui), kSquare);
    EXPECT_EQ(wczytaj_z_plt1("IN;\r\nSP1;\r\nPU0,\r\n0;\nPD1016,0;\rPD1016,1016;\r\nPU0,0;\r\n",
                             plotter_params(), 4, ui),
              kSquare);
    EXPECT_TRUE(ui.koms.empty());
}

TEST(HpglCommand, PenAndCoordinatePairs) {
    struct Case {
        const char* command;
        std::uint8_t pen_before;
        std::uint8_t pen;  ///< the pen the command leaves; 0 when it sets none
        std::vector<std::pair<float, float>> points;
        bool reported;
    };
    // Pen 1 is up and pen 2 is down. Points take z 2 or -2 and the pen as their kind, and
    // coordinates are divided by 40: 100 gives 2.5, 7 gives 0.175 and -40 gives -1. Commas or
    // spaces separate values. A decimal, an odd count, a trailing comma, a space before a comma or
    // an overflowing value sets no pen and is reported. A single value, SP and PR give nothing and
    // are not reported.
    const Case cases[] = {
        {"PU100,200;", 2, 1, {{2.5f, 5}}, false},
        {"PU100 200;", 2, 1, {{2.5f, 5}}, false},
        {"pu100,200;", 2, 1, {{2.5f, 5}}, false},
        {"  PD-40, 7;", 1, 2, {{-1, 0.175f}}, false},
        {"PD400,0,400,400,0,400,0,0;", 1, 2, {{10, 0}, {10, 10}, {0, 10}, {0, 0}}, false},
        {"PU40 0 80  0;", 2, 1, {{1, 0}, {2, 0}}, false},
        {"PA40,0,80,0;", 2, 2, {{1, 0}, {2, 0}}, false},  // with the pen as it is
        {"PA40,0;", 1, 1, {{1, 0}}, false},
        {"PU;", 2, 1, {}, false},
        {"PD;", 1, 2, {}, false},
        {"PD10.5,20;", 1, 0, {}, true},
        {"PD10,20,30;", 1, 0, {}, true},  // an odd number of values
        {"PD10,20,;", 1, 0, {}, true},
        {"PU100;", 2, 0, {}, false},
        {"SP1;", 2, 0, {}, false},
        {"PR10,10;", 2, 0, {}, false},
        {"PU99999999999,0;", 2, 0, {}, true},
        {"PU1 ,2;", 2, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        test::FakeUi ui;
        const PltCommand r = p2r(c.command, c.pen_before, plotter_params(), 4, ui);
        EXPECT_EQ(r.pen, c.pen);
        ASSERT_EQ(r.points.size(), c.points.size());
        // Commands that set no pen keep pen_before, which then decides the kind and z of their
        // points.
        const std::uint8_t typ = c.pen ? c.pen : c.pen_before;
        for (std::size_t i = 0; i < c.points.size(); ++i)
            EXPECT_EQ(r.points[i], pt(c.points[i].first, c.points[i].second, typ == 1 ? 2.0f : -2.0f, typ));
        EXPECT_EQ(!ui.koms.empty(), c.reported);
    }
}

TEST(HpglCommand, WrongLineIsReportedAsConverted) {
    test::FakeUi ui;
    // The report shows the command trimmed and upper-cased after the "Błędna linia" prefix.
    p2r(" pd10.5,20;", 1, plotter_params(), 4, ui);
    EXPECT_EQ(ui.last_kom(), "Błędna linia PD10.5,20;");
}

TEST(HpglRead, SeveralPairsPerCommandGiveEveryPoint) {
    // Two squares of 10 mm, each drawn by one PD with four pairs; PA moves with the pen as it is.
    test::FakeUi ui;
    // 400 and 800 units are 10 and 20 mm. Leaving the first square adds a kind-1 point at depth
    // and one lifted at (0,0). PD; with no pairs then plunges at (20,0), and PA continues down to
    // (30,0) and (30,10).
    const Ttabl_cnc two = wczytaj_z_plt1(
        "IN;SP1;PU0,0;PD400,0,400,400,0,400,0,0;PU800,0;PD;PA1200,0,1200,400;PU;", plotter_params(), 4, ui);
    const Ttabl_cnc expected = {pt(0, 0, 2, 1),   pt(0, 0, 2, 1),    pt(0, 0, 2, 1),   pt(0, 0, -2, 2),
                                pt(10, 0, -2, 2), pt(10, 10, -2, 2), pt(0, 10, -2, 2), pt(0, 0, -2, 2),
                                pt(0, 0, -2, 1),  pt(0, 0, 2, 1),    pt(20, 0, 2, 1),  pt(20, 0, 2, 1),
                                pt(20, 0, -2, 2), pt(30, 0, -2, 2),  pt(30, 10, -2, 2)};
    EXPECT_EQ(two, expected);
    EXPECT_TRUE(ui.koms.empty());
}

TEST(HpglRead, OverlongCommandIsRefusedWhole) {
    std::string pairs = "PD0,0";
    while (pairs.size() < (1u << 20)) pairs += ",40,40";
    test::FakeUi ui;
    EXPECT_TRUE(wczytaj_z_plt1(pairs + ";", plotter_params(), 4, ui).empty());
    // The whole command is rejected, and its report keeps only the start of the text, under 300
    // characters.
    EXPECT_TRUE(ui.last_kom().starts_with("Błędna linia PD0,0,40,40")) << ui.last_kom().substr(0, 40);
    EXPECT_LT(ui.last_kom().size(), 300u);
}

TEST(HpglRead, UnusableInputAddsNothing) {
    JobParams zero_units = plotter_params();
    zero_units.jednplt = 0;
    test::FakeUi ui;
    // Text with no ';' forms no command, and pen changes alone yield no points. With jednplt 0,
    // PD10,10 is reported as a bad line.
    EXPECT_TRUE(wczytaj_z_plt1("PU0,0 PD10,10", plotter_params(), 4, ui).empty());  // no ";"
    EXPECT_TRUE(wczytaj_z_plt1("PU;PD;PU;", plotter_params(), 4, ui).empty());
    EXPECT_TRUE(wczytaj_z_plt1("PU0,0;PD10,10;", zero_units, 4, ui).empty());
    EXPECT_EQ(ui.last_kom(), "Błędna linia PD10,10;");
}

TEST(HpglRead, PenChangeWithoutCoordinatesMakesNoLift) {
    test::FakeUi ui;
    // The PU; between the two PD commands carries no coordinates, so 40 and 80 units stay at depth
    // as 1 and 2 mm with no lift in between.
    const Ttabl_cnc t = wczytaj_z_plt1("PD40,0;PU;PD80,0;", plotter_params(), 4, ui);
    EXPECT_EQ(t, (Ttabl_cnc{pt(0, 0, 2, 1), pt(0, 0, -2, 2), pt(1, 0, -2, 2), pt(2, 0, -2, 2)}));
}

TEST(HpglRange, WritesPenCommandsInPlotterUnits) {
    test::TempDir dir;
    const Ttabl_cnc table = {pt(0, 0, 2, 1),          pt(0, 0, -2, 2), pt(12.5f, 0, -2, 2),
                             pt(0.02f, -0.01f, 0, 0), pt(1, 1, 0, 3),  pt(-0.0125f, 0.0125f, 0, 7)};
    // Millimetres times 40 are rounded: 12.5 gives 500, 0.02 gives 1, -0.01 gives 0, and ±0.0125
    // gives ±1. Kind 2 writes PD and kind 3 writes PU, while kinds 0 and 7 write bare pairs. The
    // range end of 99 is clamped to the table.
    ASSERT_TRUE(zapisz_plt(table, 1016, 0, 99, dir / "r.plt"));
    EXPECT_EQ(read_file(dir / "r.plt"), "PU0 0;\r\nPD0 0;\r\nPD500 0;\r\n1 0;\r\nPU40 40;\r\n-1 1;\r\n");
    // An inverted selection still returns true and leaves an empty file. Only an empty table
    // returns false.
    ASSERT_TRUE(zapisz_plt(table, 1016, 3, 2, dir / "r.plt"));  // inverted selection
    EXPECT_EQ(read_file(dir / "r.plt"), "");
    EXPECT_FALSE(zapisz_plt({}, 1016, 0, 0, dir / "none.plt"));
}

TEST(HpglRange, WrittenFileReadsBack) {
    test::TempDir dir;
    test::FakeUi ui;
    ASSERT_TRUE(zapisz_plt(kSquare, 1016, 0, 9, dir / "sq.plt"));
    const Ttabl_cnc again = wczytaj_z_plt1(read_file(dir / "sq.plt"), plotter_params(), 4, ui);
    ASSERT_FALSE(again.empty());
    // Reading the written file back ends at the same final point as kSquare, with nothing
    // reported.
    EXPECT_EQ(again.back().p1, kSquare.back().p1);
    EXPECT_TRUE(ui.koms.empty());
}

}  // namespace
}  // namespace velkaro
