// The picture's mouse actions: brush shapes, and the texts of a read colour.
#include "core/picture/picture_mouse.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"

namespace velkaro {
namespace {

// A Job with a w x h black picture and maxx/maxy set to match, the picture state that
// klik_na_obrazku draws on.
Job black_job(int w, int h) {
    Job job;
    job.picture.obraz = Bitmap(w, h, kBlack);
    job.picture.maxx = w;
    job.picture.maxy = h;
    return job;
}

// Lists every position holding `colour`, row by row from the top, which is the order the expected
// vectors are written in.
std::vector<std::pair<int, int>> pixels_of(const Bitmap& b, std::uint32_t colour) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == colour) out.emplace_back(x, y);
    return out;
}

// With fpkm 0 a click paints white, and the square covers x and y from 9 to 10, so the clicked
// point is its lower-right cell.
TEST(KlikNaObrazku, RubbingWithoutTheCutterIsATwoByTwoSquare) {
    Job job = black_job(20, 20);
    job.picture.fpkm = 0;
    test::FakeUi ui;
    klik_na_obrazku(job, ui, 10, 10);
    EXPECT_EQ(pixels_of(job.picture.obraz, kWhite),
              (std::vector<std::pair<int, int>>{{9, 9}, {10, 9}, {9, 10}, {10, 10}}));
    EXPECT_TRUE(ui.koms.empty());
}

TEST(KlikNaObrazku, DrawingUsesTheSelectedColourAndTheCutterEllipse) {
    Job job = black_job(20, 20);
    job.picture.fpkm = 1;
    job.picture.wybrkolor = rgb(1, 2, 3);
    job.params.czyuwzgl_frez = 1;  // r = trunc(3 / 0.2 / 2) = 7: the box (3, 3) to (17, 17)
    test::FakeUi ui;
    klik_na_obrazku(job, ui, 10, 10);
    const Bitmap& b = job.picture.obraz;
    // Columns 3 to 16 are coloured, 14 pixels or 2r, so the column at 17 on the box's edge stays
    // black.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(b.pixel(x, 10) == rgb(1, 2, 3), x >= 3 && x <= 16) << x;
    for (int y = 0; y < 20; ++y) EXPECT_EQ(b.pixel(10, y) == rgb(1, 2, 3), y >= 3 && y <= 16) << y;
    // The box's corner lies outside the ellipse inside it.
    EXPECT_EQ(b.pixel(3, 3), kBlack);
}

// At (0, 0) the 2 x 2 square would reach -1, so only the one cell inside the picture is painted.
TEST(KlikNaObrazku, ShapesAtTheEdgeAreClipped) {
    Job job = black_job(3, 3);
    job.picture.fpkm = 0;
    test::FakeUi ui;
    klik_na_obrazku(job, ui, 0, 0);
    EXPECT_EQ(pixels_of(job.picture.obraz, kWhite), (std::vector<std::pair<int, int>>{{0, 0}}));
}

// The radius is trunc(srfreza / coile / 2): 3 / 0.2 / 2 = 7.5 gives 7 and 1 / 1 / 2 = 0.5 gives 0,
// while a zero coile gives 1,000,000 unless srfreza is also zero.
TEST(PromienPedzla, ExtendedPrecisionAndLimits) {
    const struct {
        double srfreza, coile;
        std::int32_t r;
    } cases[] = {{3, 0.2, 7},
                 {3, 0.1, 14} /* 3 / 0.1 is just below 30 in extended precision */,
                 {1, 1, 0},
                 {3, 0, 1'000'000},
                 {0, 0, 0}};
    for (const auto& c : cases) {
        JobParams p;
        p.srfreza = c.srfreza;
        p.coile = c.coile;
        EXPECT_EQ(promien_pedzla(p), c.r) << c.srfreza << " / " << c.coile;
    }
}

TEST(PobierzKolor, SetsTheColourAndShowsItsTexts) {
    Job job = black_job(2, 1);
    job.picture.obraz.set_pixel(1, 0, rgb(255, 128, 0));
    test::FakeUi ui;
    klik_na_obrazku(job, ui, 1, 0);  // fpkm starts at 2: read the colour
    // The colour keeps red in the low byte: 255 + 128 x 256 = 33023.
    EXPECT_EQ(job.picture.wybrkolor, 33023u);
    EXPECT_EQ(job.picture.wybrjasn, 128);
    EXPECT_EQ(ui.last_kom(), "Color=33023 R=255 G=128 B=0 Bright=128");
    EXPECT_EQ(ui.opis.back(), "Color=33023 HEX=FF8000  R=255 G=128 B=0 Br.=128 %=1.99  INF INF");
}

// The separator replaces the decimal point (1,99 against 1.99), and kOutsideColour prints as -1
// but with white's channels and quotients.
TEST(OpisKoloru, QuotientsSeparatorAndOutside) {
    const struct {
        std::uint32_t c;
        char sep;
        const char* text;
    } cases[] = {
        {rgb(255, 128, 0), ',', "Color=33023 HEX=FF8000  R=255 G=128 B=0 Br.=128 %=1,99  INF INF"},
        {kBlack, '.', "Color=0 HEX=000000  R=0 G=0 B=0 Br.=0 %=NAN  NAN NAN"},
        {kWhite, '.', "Color=16777215 HEX=FFFFFF  R=255 G=255 B=255 Br.=255 %=1  1 1"},
        {rgb(0, 0, 5), '.', "Color=327680 HEX=000005  R=0 G=0 B=5 Br.=2 %=NAN  0 0"},
        {rgb(255, 7, 10), '.', "Color=657407 HEX=FF070A  R=255 G=7 B=10 Br.=91 %=36.4  25.5 0.7"},
        {kOutsideColour, '.', "Color=-1 HEX=FFFFFF  R=255 G=255 B=255 Br.=255 %=1  1 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(opis_koloru(c.c, c.sep), c.text);
}

}  // namespace
}  // namespace velkaro
