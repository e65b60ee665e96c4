// HPGL: the PU/PD reader with lift and plunge points, and the range writer.
#include "core/formats/hpgl.h"

#include <gtest/gtest.h>

#include "core/io/file_io.h"
#include "formats_test_support.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

pkt_cnc pt(float x, float y, float z, std::uint8_t typ, std::int32_t f = 400) {
    return {{x, y, z}, typ, f};
}

JobParams plotter_params() {
    JobParams p;
    p.jednplt = 1016;
    p.z_wysnad = 2;
    p.z_maxgleb = -2;
    p.predkpracy = 400;
    return p;
}

const Ttabl_cnc kSquare = {pt(0, 0, -2, 1),         pt(0, 0, 2, 1),          pt(0, 0, 2, 1),
                           pt(0, 0, 2, 1),          pt(0, 0, -2, 2),         pt(25.4f, 0, -2, 2),
                           pt(25.4f, 25.4f, -2, 2), pt(25.4f, 25.4f, -2, 1), pt(25.4f, 25.4f, 2, 1),
                           pt(0, 0, 2, 1)};

TEST(HpglRead, TenPointExampleOnOneLineAndSplitOverLines) {
    test::FakeUi ui;
    EXPECT_EQ(wczytaj_z_plt1("IN;SP1;PU0,0;PD1016,0;PD1016,1016;PU0,0;", plotter_params(), 4, ui), kSquare);
    EXPECT_EQ(wczytaj_z_plt1("IN;\r\nSP1;\r\nPU0,\r\n0;\nPD1016,0;\rPD1016,1016;\r\nPU0,0;\r\n",
                             plotter_params(), 4, ui),
              kSquare);
    EXPECT_TRUE(ui.koms.empty());
}

TEST(HpglCommand, FormsOfOneCoordinatePair) {
    struct Case {
        const char* command;
        std::uint8_t typ;
        float x, y;
        bool reported;
    };
    const Case cases[] = {
        {"PU100,200;", 1, 2.5f, 5, false},
        {"PU100 200;", 1, 2.5f, 5, false},
        {"pu100,200;", 1, 2.5f, 5, false},
        {"  PD-40, 7;", 2, -1, 0.175f, false},
        {"PD10.5,20;", 0, 0, 0, true},
        {"PD10,20,30,40;", 0, 0, 0, true},
        {"PU;", 0, 0, 0, false},
        {"PU100;", 0, 0, 0, false},
        {"PA100,200;", 0, 0, 0, false},
        {"SP1;", 0, 0, 0, false},
        {"PU99999999999,0;", 0, 0, 0, true},
        {"PU1 ,2;", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        test::FakeUi ui;
        const pkt_cnc p = p2r(c.command, plotter_params(), 4, ui);
        EXPECT_EQ(p.typ, c.typ) << c.command;
        EXPECT_EQ(p.p1.x, c.x) << c.command;
        EXPECT_EQ(p.p1.y, c.y) << c.command;
        EXPECT_EQ(!ui.koms.empty(), c.reported) << c.command;
        if (c.typ != 0) {
            EXPECT_EQ(p.p1.z, c.typ == 1 ? 2.0f : -2.0f);
            EXPECT_EQ(p.f, 400);
        }
    }
}

TEST(HpglCommand, WrongLineIsReportedAsConverted) {
    test::FakeUi ui;
    p2r(" pd10.5,20;", plotter_params(), 4, ui);
    EXPECT_EQ(ui.last_kom(), "Błędna linia PD10.5,20;");
}

TEST(HpglRead, UnusableInputAddsNothing) {
    JobParams zero_units = plotter_params();
    zero_units.jednplt = 0;
    test::FakeUi ui;
    EXPECT_TRUE(wczytaj_z_plt1("PU0,0 PD10,10", plotter_params(), 4, ui).empty());  // no ";"
    EXPECT_TRUE(wczytaj_z_plt1("PU;PD;PU;", plotter_params(), 4, ui).empty());
    EXPECT_TRUE(wczytaj_z_plt1("PU0,0;PD10,10;", zero_units, 4, ui).empty());
    EXPECT_EQ(ui.last_kom(), "Błędna linia PD10,10;");
}

TEST(HpglRead, PenChangeWithoutCoordinatesMakesNoLift) {
    test::FakeUi ui;
    const Ttabl_cnc t = wczytaj_z_plt1("PD40,0;PU;PD80,0;", plotter_params(), 4, ui);
    EXPECT_EQ(t, (Ttabl_cnc{pt(0, 0, 2, 1), pt(0, 0, -2, 2), pt(1, 0, -2, 2), pt(2, 0, -2, 2)}));
}

TEST(HpglRange, WritesPenCommandsInPlotterUnits) {
    test::TempDir dir;
    const Ttabl_cnc table = {pt(0, 0, 2, 1),          pt(0, 0, -2, 2), pt(12.5f, 0, -2, 2),
                             pt(0.02f, -0.01f, 0, 0), pt(1, 1, 0, 3),  pt(-0.0125f, 0.0125f, 0, 7)};
    ASSERT_TRUE(zapisz_plt(table, 1016, 0, 99, dir / "r.plt"));
    EXPECT_EQ(read_file(dir / "r.plt"), "PU0 0;\r\nPD0 0;\r\nPD500 0;\r\n1 0;\r\nPU40 40;\r\n-1 1;\r\n");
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
    EXPECT_EQ(again.back().p1, kSquare.back().p1);
    EXPECT_TRUE(ui.koms.empty());
}

}  // namespace
}  // namespace velkaro
