// Tone filters: the colour rules at their edges, the gauge, events and descriptions.
#include "core/picture/tone_filters.h"

#include <gtest/gtest.h>

#include "core/text/error.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

/// A job whose picture is one row of `colours`, displayed at 10 x 8 (zoomed).
Job job_with_row(std::initializer_list<std::uint32_t> colours) {
    Job job;
    // The bitmap is as wide as the list and one row high, and the colours go in left to right.
    // Bitmap(w, h) starts white, as the tile tests show for untouched pixels.
    job.picture.obraz = Bitmap(static_cast<int>(colours.size()), 1);
    int x = 0;
    for (std::uint32_t c : colours) job.picture.obraz.set_pixel(x++, 0, c);
    job.picture.maxx = job.picture.obraz.width();
    job.picture.maxy = 1;
    // The displayed size, 10 x 8, differs from the 1-pixel-high bitmap, so the tests can tell that
    // the filters' descriptions name the displayed size ("... 10 x 8") and not the bitmap's.
    job.picture.view_width = 10;
    job.picture.view_height = 8;
    return job;
}

// Repeats b in each of the three low bytes, so grey(77) is 0x4D4D4D.
constexpr std::uint32_t grey(std::uint32_t b) {
    return b * 0x010101u;
}

struct Case {
    std::uint32_t in, out;
};

// Each case gets its own one-pixel job and its own FakeUi, so gauge, events and descriptions never
// carry over between cases. A failure prints the input colour in hex.
void expect_filter(void (*filter)(Job&, test::FakeUi&), std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        Job job = job_with_row({c.in});
        test::FakeUi ui;
        filter(job, ui);
        EXPECT_EQ(job.picture.obraz.pixel(0, 0), c.out) << std::hex << c.in;
    }
}

TEST(ZamienNaSzary, GreyOfTheBrightness) {
    // Pure red becomes grey 85, a third of 255. Greys and white come back unchanged.
    expect_filter(
        [](Job& j, test::FakeUi& ui) { zamien_na_szary(j, ui); },
        {{rgb(255, 0, 0), grey(85)}, {rgb(1, 1, 0), grey(1)}, {grey(77), grey(77)}, {kWhite, kWhite}});
}

TEST(ZamienNaSzary, GaugePerRowNoEventsDisplayedSizeInDescription) {
    Job job = job_with_row({kBlack});
    // The bitmap is replaced by 2 x 3 while maxx, maxy and the 10 x 8 view stay from job_with_row.
    // The description below still reads "10 x 8".
    job.picture.obraz = Bitmap(2, 3);
    test::FakeUi ui;
    zamien_na_szary(job, ui);
    EXPECT_EQ(ui.gauge_maximum, 2);
    // Maximum 2 and positions 0, 0, 1, 2 on a three-row picture fit a reset to 0 followed by one
    // position per row.
    EXPECT_EQ(ui.gauge_positions, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(ui.events, 0);
    EXPECT_EQ(ui.opis, std::vector<std::string>{"Color->Gray 10 x 8"});
}

TEST(Negacja, InvertsAndTwiceGivesThePictureBack) {
    Job job = job_with_row({rgb(1, 2, 3), kBlack, kWhite});
    const Bitmap original = job.picture.obraz;
    test::FakeUi ui;
    negacja(job, ui);
    // Each channel becomes 255 minus itself: rgb(1, 2, 3) gives rgb(254, 253, 252), and black and
    // white swap.
    EXPECT_EQ(job.picture.obraz.pixels(), (std::vector<std::uint32_t>{rgb(254, 253, 252), kWhite, kBlack}));
    // On this one-row picture the gauge maximum is 0 and its only position is 0, which matches the
    // per-row pattern of the grey test.
    EXPECT_EQ(ui.gauge_maximum, 0);
    EXPECT_EQ(ui.gauge_positions, std::vector<int>{0});
    EXPECT_EQ(ui.opis.back(), "Inversion 10 x 8");
    negacja(job, ui);
    EXPECT_EQ(job.picture.obraz, original);
}

// At threshold 127, grey 126 turns black and grey 127 white. Threshold 255 gives exactly the same
// split as 127. Threshold 0 turns even black white. At 254 the outcome for near-white colours
// depends on more than the lowest channel: rgb(255, 255, 253) and rgb(255, 254, 253) go white,
// while rgb(254, 253, 253) goes black.
TEST(Szary2bw, ThresholdsAndTheMeaningOf255) {
    const struct {
        std::uint8_t t;
        std::uint32_t in, out;
    } cases[] = {
        {127, grey(126), kBlack},          {127, grey(127), kWhite},
        {255, grey(126), kBlack},          {255, grey(127), kWhite},
        {254, rgb(255, 255, 253), kWhite}, {254, rgb(255, 254, 253), kWhite},
        {254, rgb(254, 253, 253), kBlack}, {0, kBlack, kWhite},
    };
    for (const auto& c : cases) {
        Job job = job_with_row({c.in});
        test::FakeUi ui;
        szary2bw(job, ui, c.t);
        EXPECT_EQ(job.picture.obraz.pixel(0, 0), c.out) << int(c.t) << " " << std::hex << c.in;
        // A one-pixel picture gives exactly one event, and every threshold writes the same
        // description.
        EXPECT_EQ(ui.events, 1);
        EXPECT_EQ(ui.opis.back(), "Color->BW 10 x 8");
    }
}

TEST(Wyostrz, StepsOfFiveAndUntouchedEnds) {
    // Greys below 127 drop by 5 and greys from 127 up rise by 5 (126 to 121, 127 to 132, 249 to
    // 254, 6 to 1). Grey 250 and the near-white and near-black colours listed are left alone.
    // rgb(150, 100, 50), whose channel mean is 100, ends as grey 95.
    expect_filter([](Job& j, test::FakeUi& ui) { wyostrz(j, ui); }, {{grey(126), grey(121)},
                                                                     {grey(127), grey(132)},
                                                                     {grey(249), grey(254)},
                                                                     {grey(6), grey(1)},
                                                                     {grey(250), grey(250)},
                                                                     {rgb(255, 250, 245), rgb(255, 250, 245)},
                                                                     {rgb(5, 6, 4), rgb(5, 6, 4)},
                                                                     {rgb(150, 100, 50), grey(95)}});
}

/// A white picture of `w` x `h` with black pixels at the given places.
Job picture_with_black(int w, int h, std::initializer_list<std::pair<int, int>> black) {
    Job job;
    job.picture.obraz = Bitmap(w, h);
    // Only the listed places are set black. Every other pixel keeps the white that Bitmap(w, h)
    // starts with.
    for (auto [x, y] : black) job.picture.obraz.set_pixel(x, y, kBlack);
    // maxx and maxy match the bitmap. The view size stays at the Job default because no test here
    // reads a description.
    job.picture.maxx = w;
    job.picture.maxy = h;
    return job;
}

TEST(UsunSamPix, OnlyPixelsWithEightWhiteNeighboursGo) {
    struct {
        const char* name;
        Job job;
        std::vector<std::pair<int, int>> stay;
    } cases[] = {
        {"single", picture_with_black(5, 5, {{2, 2}}), {}},
        {"two touching", picture_with_black(5, 5, {{2, 2}, {3, 3}}), {{2, 2}, {3, 3}}},
        {"corner and edge", picture_with_black(5, 5, {{0, 0}, {4, 2}}), {{0, 0}, {4, 2}}},
    };
    for (auto& c : cases) {
        test::FakeUi ui;
        usun_sam_pix(c.job, ui);
        // The expected picture is rebuilt from white with only the stay pixels black, so the
        // comparison also catches pixels wrongly blackened.
        Job expected = picture_with_black(5, 5, {});
        for (auto [x, y] : c.stay) expected.picture.obraz.set_pixel(x, y, kBlack);
        EXPECT_EQ(c.job.picture.obraz, expected.picture.obraz) << c.name;
    }
}

TEST(UsunSamPix, NearlyWhiteNeighbourKeepsThePixel) {
    Job job = picture_with_black(3, 3, {{1, 1}});
    // rgb(255, 255, 254) is not exact white, so the centre pixel has only seven white neighbours.
    job.picture.obraz.set_pixel(2, 2, rgb(255, 255, 254));
    test::FakeUi ui;
    usun_sam_pix(job, ui);
    EXPECT_EQ(job.picture.obraz.pixel(1, 1), kBlack);
}

TEST(UsunSamPix, EventsPerPixelAndRowGaugeMaximumUntouched) {
    Job job = picture_with_black(3, 2, {});
    test::FakeUi ui;
    ui.gauge_maximum = 42;
    usun_sam_pix(job, ui);
    // 3 x 2 pixels plus 2 rows gives 8 events, so there is one event per pixel and one per row.
    // The gauge moves once per row, and the maximum set beforehand, 42, is kept. No description is
    // written.
    EXPECT_EQ(ui.events, 3 * 2 + 2);
    EXPECT_EQ(ui.gauge_positions, (std::vector<int>{0, 1}));
    EXPECT_EQ(ui.gauge_maximum, 42);
    EXPECT_TRUE(ui.opis.empty());
}

TEST(ToneFilters, EmptyPictureIsLeftAlone) {
    // A default Job has an empty picture. None of the four filters may touch the gauge or write a
    // description for it.
    Job job;
    test::FakeUi ui;
    zamien_na_szary(job, ui);
    negacja(job, ui);
    szary2bw(job, ui, 127);
    usun_sam_pix(job, ui);
    EXPECT_TRUE(ui.opis.empty());
    EXPECT_TRUE(ui.gauge_positions.empty());
}

TEST(ToneFilters, CancelLeavesThePictureAsItWas) {
    // Each filter has changed a pixel when the cancel comes: the grey top row, or for the lone
    // pixels (events after every pixel) the black pixel at (2, 2).
    const struct {
        const char* name;
        void (*filter)(Job&, UiPort&);
        int cancel_after;
    } cases[] = {
        {"black and white", [](Job& j, UiPort& u) { szary2bw(j, u, 127); }, 0},
        {"sharpen", wyostrz, 0},
        {"lone pixels", usun_sam_pix, 13},
    };
    for (const auto& c : cases) {
        Job job = picture_with_black(5, 4, {{2, 2}});
        // The grey 200 top row gives both black-and-white (to white) and sharpen (to 205) a change
        // on the first row. A cancel there shows that the partly filtered picture is thrown away.
        for (int x = 0; x < 5; ++x) job.picture.obraz.set_pixel(x, 0, grey(200));
        const Bitmap before = job.picture.obraz;
        test::FakeUi ui;
        // The FakeUi is told after how many events to cancel, and each filter must let the
        // Cancelled exception out.
        ui.cancel_after = c.cancel_after;
        EXPECT_THROW(c.filter(job, ui), Cancelled) << c.name;
        // The picture must equal the copy taken before the call, and no description may be
        // written.
        EXPECT_EQ(job.picture.obraz, before) << c.name;
        EXPECT_TRUE(ui.opis.empty()) << c.name;
    }
}

}  // namespace
}  // namespace velkaro
