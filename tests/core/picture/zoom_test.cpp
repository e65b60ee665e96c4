// The picture view's size arithmetic: halves, wheel and keypad steps, MAX, OPT, click mapping.
#include "core/picture/zoom.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"

namespace velkaro {
namespace {

using R = RozmiarWidoku;

// Each case applies one step to a size and expects an exact result. The halves round to even: 201
// + 100 = 301 and 177 + 88 = 265 going in, and 301 - 150 = 151 and 265 - 132 = 133 going out. At 1
// the half rounds to 0, so the size stays 1 rather than reaching 0.
TEST(Zoom, StepsRoundHalvesToEvenAndKeepOnePixel) {
    struct Case {
        const char* what;
        // A plain function pointer takes a captureless lambda, so the keypad and wheel cases wrap
        // their fixed arguments in lambdas that fit this signature.
        R (*step)(R);
        R from, to;
    };
    const Case cases[] = {
        {"in", powieksz, {201, 177}, {301, 265}},
        {"out", pomniejsz, {301, 265}, {151, 133}},
        {"in at 1", powieksz, {1, 1}, {1, 1}},
        {"in at 3", powieksz, {3, 3}, {5, 5}},
        {"out at 1", pomniejsz, {1, 1}, {1, 1}},
        {"out at 2", pomniejsz, {2, 3}, {1, 1}},
        {"in at the largest", powieksz, {kNajwiekszyWidok, 80000}, {kNajwiekszyWidok, kNajwiekszyWidok}},
        {"key +", [](R r) { return klawisz(r, true); }, {5, 7}, {15, 17}},
        {"key -", [](R r) { return klawisz(r, false); }, {5, 70}, {1, 60}},
        {"wheel up", [](R r) { return kolko(r, 120, false); }, {200, 101}, {220, 111}},
        {"wheel down", [](R r) { return kolko(r, -120, false); }, {200, 101}, {180, 91}},
        {"wheel up with Shift", [](R r) { return kolko(r, 120, true); }, {200, 160}, {202, 162}},
        {"wheel down at 1", [](R r) { return kolko(r, -120, false); }, {1, 1}, {1, 1}},
    };
    // The cases share one EXPECT_EQ, so the SCOPED_TRACE label is the only thing that tells which
    // case failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.step(c.from), c.to);
    }
}

// Every case uses a 673 x 390 window. In the MAX rows one side of the picture meets the window and
// the other meets or passes it: 200 x 100 scaled by 390 / 100 = 3.9 gives 780 x 390, and 100 x 300
// scaled by 6.73 gives 673 x 2019.
TEST(Zoom, MaxAndOptTable) {
    struct Case {
        bool max;
        std::int32_t bx, by;
        R size;
        const char* status;  ///< the last status text; "" none
    };
    const Case cases[] = {
        {true, 200, 100, {780, 390}, "Obraz jest mniejszy od okna"},
        {true, 100, 300, {673, 2019}, "Obraz jest mniejszy od okna"},
        {true, 800, 400, {780, 390}, "Obraz jest > od okna"},
        {true, 400, 800, {673, 1346}, ""},
        {false, 100, 50, {440, 390}, "obraz mniejszy od okna"},
        {false, 600, 100, {673, 173}, "obraz mniejszy od okna"},
        {false, 1000, 800, {673, 473}, "x obrazu jest > od y obrazu"},
        {false, 800, 1000, {190, 390}, "y obrazu jest > od x obrazu"},
        {false, 1346, 300, {673, 150}, "x obrazu jest > od y obrazu"},
        {false, 300, 780, {150, 390}, "x obrazu 300 x po zmn=150"},
        {false, 673, 195, {1346, 390}, "x obrazu 673 x po zmn=1346"},
        {false, 2000, 1000, {673, 1}, "x obrazu jest > od y obrazu"},
        {false, 1000, 3000, {1, 390}, "y obrazu jest > od x obrazu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bx) + " x " + std::to_string(c.by) + (c.max ? " MAX" : " OPT"));
        // The last argument of obloknowysw is the decimal mark written into the ratio in its
        // status text, as the ',' case below shows.
        const Dopasowanie d =
            c.max ? maxymalizuj(673, 390, c.bx, c.by) : obloknowysw(673, 390, c.bx, c.by, '.');
        EXPECT_EQ(d.rozmiar, c.size);
        // The check for an empty list guards back(), which is undefined on an empty vector.
        EXPECT_EQ(d.statusy.empty() ? "" : d.statusy.back(), std::string(c.status));
    }
}

TEST(Zoom, OptCaseC2WritesTheRatio) {
    // The ratio 0.5 is written with the ',' passed in, giving "r=0,5".
    const Dopasowanie d = obloknowysw(673, 390, 300, 780, ',');
    ASSERT_EQ(d.statusy.size(), 4u);
    EXPECT_EQ(d.statusy[0], "obraz nie jest mniejszy od okna");
    EXPECT_EQ(d.statusy[1], "Jeden z wym obrazu jest >");
    EXPECT_EQ(d.statusy[2], "y obrazu jest > od x obrazu r=0,5 yobr=780 y okna=390");
    const Dopasowanie up = obloknowysw(673, 390, 673, 195, '.');
    EXPECT_EQ(up.statusy[2], "y obrazu jest > od x obrazu r=-1 yobr=195 y okna=390");
}

// A click maps to a pixel by the picture-to-view ratio. At view 300 x 150 over a 100 x 50 picture,
// the click (150, 75) lands on (50, 25). The click (299, 149) lands on (99, 49), since 99.67 is
// cut down. In the halved view, (5, 5) maps to (10, 10).
TEST(Zoom, ClickOnAStretchedViewMapsToThePixelUnderIt) {
    struct Case {
        std::int32_t x, y;
        R view;
        std::int32_t bx, by;
        PikselObrazu pixel;
    };
    const Case cases[] = {
        {10, 10, {100, 50}, 100, 50, {10, 10}},   {299, 149, {300, 150}, 100, 50, {99, 49}},
        {150, 75, {300, 150}, 100, 50, {50, 25}}, {5, 5, {50, 25}, 100, 50, {10, 10}},
        {-1, -1, {300, 150}, 100, 50, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(piksel_pod_myszka(c.x, c.y, c.view, c.bx, c.by), c.pixel);
    }
}

// Each command appends a description to ui.opis and the checks read its back(). The + and - steps
// from 1:1 repeat the first test's 201 x 177 sequence.
TEST(Zoom, CommandsSetTheViewAndDescribeIt) {
    test::FakeUi ui;
    Job job;
    job.picture.obraz = Bitmap(201, 177);
    skala11(job, ui);
    EXPECT_EQ(ui.opis.back(), "1:1 201 x 177");
    zmien_o_polowe(job, ui, true);
    EXPECT_EQ(ui.opis.back(), "+ 301 x 265");
    zmien_o_polowe(job, ui, false);
    EXPECT_EQ(ui.opis.back(), "- 151 x 133");
    optymalizuj(job, ui);
    EXPECT_EQ(ui.opis.back(), "OPT 414 x 390");
    EXPECT_EQ(ui.last_kom(), "obraz mniejszy od okna");
    maxymalizuj(job, ui);
    EXPECT_EQ(ui.opis.back(), "MAX 442 x 390");
    EXPECT_EQ(ui.last_kom(), "Obraz jest mniejszy od okna");
    // Only the view fields change. The final check shows the bitmap is left as it was.
    EXPECT_EQ(job.picture.view_width, 442);
    EXPECT_EQ(job.picture.view_height, 390);
    EXPECT_EQ(job.picture.obraz, Bitmap(201, 177));
}

}  // namespace
}  // namespace velkaro
