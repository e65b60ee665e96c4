// The depth model: brightness, table fill and test orientation, both analysis modes, the feed rule.
#include "core/relief/brightness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/fake_ui.h"
#include "support/scoped_threads.h"

namespace velkaro {
namespace {

std::uint32_t grey(int v) {
    return rgb(v, v, v);
}

// Each case is the rounded mean of the three channels: rgb(255, 0, 0) is 255 / 3 = 85, rgb(1, 0,
// 0) is 0.33 and becomes 0, rgb(1, 1, 0) is 0.67 and becomes 1, and the alpha byte in the last
// case leaves 10.
TEST(Oddjasn, MeanOfChannelsRounded) {
    const struct {
        std::uint32_t colour;
        int brightness;
    } cases[] = {
        {kWhite, 255},     {kBlack, 0},       {rgb(255, 0, 0), 85}, {grey(128), 128},
        {rgb(1, 0, 0), 0}, {rgb(1, 1, 0), 1}, {rgb(0, 0, 2), 1},    {0xFF000000u | grey(10), 10},
    };
    for (const auto& c : cases) EXPECT_EQ(oddjasn(c.colour), c.brightness) << std::hex << c.colour;
}

// A 3 x 2 picture: top row 255, 0, 0; bottom row 255, 255, 128.
Job three_by_two() {
    Job job;
    job.picture.obraz = Bitmap(3, 2);
    // The extremes 0 and 255 fix the range, and 128 gives one fractional depth for the checks
    // below.
    const int top[] = {255, 0, 0}, bottom[] = {255, 255, 128};
    for (int x = 0; x < 3; ++x) {
        job.picture.obraz.set_pixel(x, 0, grey(top[x]));
        job.picture.obraz.set_pixel(x, 1, grey(bottom[x]));
    }
    job.picture.maxx = 3;
    job.picture.maxy = 2;
    return job;
}

TEST(Fill, TopRowFirstWithModeZeroDepth) {
    Job job = three_by_two();
    // A 1 x 1 table with a mark in stan checks that the fill resizes to 3 x 2 without clearing a
    // cell's existing stan.
    job.relief.tabl_punktow.resize(1, 1);
    job.relief.tabl_punktow.at(0, 0).stan = 7;
    job.params.rodz_anal = 1;  // the fill uses mode 0 whatever the setting
    test::FakeUi ui;
    wypelnij_tablpkt_obrazkiem(job, ui);
    const PixelTable& t = job.relief.tabl_punktow;
    ASSERT_EQ(t.width(), 3);
    ASSERT_EQ(t.height(), 2);
    // Row 0 of the filled table is the picture's top row: (1, 0) is the top-middle 0 and (2, 1)
    // the bottom-right 128.
    EXPECT_EQ(t.at(1, 0).jasnosc, 0);
    EXPECT_EQ(t.at(2, 1).jasnosc, 128);
    // With these default parameters, mode 0 maps brightness j to -2 x (255 - j) / 255: 0 gives -2
    // and 255 gives 0.
    EXPECT_EQ(t.at(1, 0).glebokosc, -2.0);
    EXPECT_EQ(t.at(0, 0).glebokosc, 0.0);
    // 128 gives -2 x 127 / 255; the long double product is cast to double so the comparison is
    // exact to the bit.
    EXPECT_EQ(t.at(2, 1).glebokosc, static_cast<double>(0 - 2.0L * (127 / 255.0L)));
    EXPECT_EQ(t.at(2, 1).kolor, static_cast<std::int32_t>(grey(128)));
    EXPECT_EQ(t.at(2, 1).kolejnosc, -1);
    EXPECT_EQ(t.at(0, 0).stan, 7);  // marks of the common area survive
    EXPECT_EQ(job.relief.stats.minjas, 0);
    EXPECT_EQ(job.relief.stats.maxjas, 255);
    // 127 is (0 + 255) / 2 in integers, not the six pixels' mean of about 149.
    EXPECT_EQ(job.relief.stats.srjas, 127);
    EXPECT_EQ(ui.gauge_maximum, 1);
    // The fake UI logs every gauge position it is given; the fill of two rows ends at 1, its
    // maximum.
    EXPECT_EQ(ui.gauge_positions, (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(ui.preview_enabled);
}

TEST(BrightnessTest, BottomRowBecomesRowZeroAndDepthStays) {
    Job job = three_by_two();
    job.texts.txt_testjas = "brightness testing";
    test::FakeUi ui;
    wypelnij_tablpkt_obrazkiem(job, ui);
    // The test runs after the fill, so the checks show that it rewrites brightness and colour with
    // the rows flipped but leaves the fill's depths in place.
    testjasnosci(job, ui);
    const PixelTable& t = job.relief.tabl_punktow;
    EXPECT_EQ(t.at(0, 0).jasnosc, 255);
    EXPECT_EQ(t.at(2, 0).jasnosc, 128);  // bottom-right pixel
    EXPECT_EQ(t.at(1, 1).jasnosc, 0);    // top-middle pixel
    EXPECT_EQ(t.at(2, 0).kolor, static_cast<std::int32_t>(grey(128)));
    // During the fill, cell (2, 0) held the top-right brightness 0, hence -2, although it now
    // holds 128.
    EXPECT_EQ(t.at(2, 0).glebokosc, -2.0);  // still the top-right pixel's depth from the fill
    // The text from job.texts is shown as a message, and a single beep follows.
    EXPECT_EQ(ui.last_kom(), "brightness testing");
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(ui.gauge_positions.back(), 2);
    EXPECT_EQ(job.relief.stats.srjas, 127);
}

TEST(BrightnessTest, SizesTheTableToThePicture) {
    Job job = three_by_two();
    test::FakeUi ui;
    // With no fill before it, the test itself sizes the table to the picture.
    testjasnosci(job, ui);
    EXPECT_EQ(job.relief.tabl_punktow.width(), 3);
    EXPECT_EQ(job.relief.tabl_punktow.height(), 2);
    // (1, 1) now holds the flipped top-middle pixel, brightness 0.
    EXPECT_EQ(job.relief.tabl_punktow.at(1, 1).jasnosc, 0);
}

// The table, the plane and the statistics do not depend on the thread count; the extremes lie in
// the rows the second thread takes, and the odd height cuts the picture unevenly.
TEST(FillAndTest, SameForOneAndTwoThreads) {
    struct Result {
        std::vector<pktobr> filled, tested;
        std::vector<std::uint8_t> plane;
        BrightnessStats fill_stats, test_stats;
        std::vector<int> gauge;
        int events = 0;
    };
    // Builds the same 5 x 7 picture under the given thread count and records every cell after the
    // fill and after brightness_test, together with the plane, both sets of statistics, the gauge
    // and the UI event count.
    const auto run = [](int threads) {
        test::ScopedThreads count(threads);
        Job job;
        job.picture.obraz = Bitmap(5, 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x) job.picture.obraz.set_pixel(x, y, grey(60 + 10 * x + 3 * y));
        job.picture.obraz.set_pixel(4, 6, grey(250));
        job.picture.obraz.set_pixel(0, 5, grey(3));
        test::FakeUi ui;
        Result r;
        wypelnij_tablpkt_obrazkiem(job, ui);
        const PixelTable& t = job.relief.tabl_punktow;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x) r.filled.push_back(t.at(x, y));
        r.fill_stats = job.relief.stats;
        BrightnessPlane plane;
        // brightness_test also fills a BrightnessPlane whose row 0 is the picture's bottom row.
        brightness_test(job, ui, &plane);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x) {
                r.tested.push_back(t.at(x, y));
                r.plane.push_back(plane.at(x, y));
            }
        r.test_stats = job.relief.stats;
        r.gauge = ui.gauge_positions;
        r.events = ui.events;
        return r;
    };
    const Result one = run(1), two = run(2);
    // Compares the five cell fields one by one and exactly, so depths must agree bit for bit
    // whatever the thread count.
    const auto same_cells = [](const std::vector<pktobr>& a, const std::vector<pktobr>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].kolor != b[i].kolor || a[i].jasnosc != b[i].jasnosc ||
                a[i].glebokosc != b[i].glebokosc || a[i].kolejnosc != b[i].kolejnosc ||
                a[i].stan != b[i].stan)
                return false;
        return true;
    };
    EXPECT_TRUE(same_cells(one.filled, two.filled));
    EXPECT_TRUE(same_cells(one.tested, two.tested));
    EXPECT_EQ(one.plane, two.plane);
    // Index 4 is x = 4 in the plane's row 0, which is picture pixel (4, 6), set to 250.
    EXPECT_EQ(two.plane[4], 250);  // the bottom row comes first
    for (const BrightnessStats* s : {&two.fill_stats, &two.test_stats}) {
        EXPECT_EQ(s->minjas, 3);
        EXPECT_EQ(s->maxjas, 250);
    }
    EXPECT_EQ(one.test_stats.srjas, two.test_stats.srjas);
    EXPECT_EQ(one.gauge, two.gauge);
    EXPECT_EQ(one.events, two.events);
}

// One genruchnpk call: the mode, the statistics range, the depth limits and the brightness, then
// the expected fraction and Z.
struct PointCase {
    int mode;
    int minjas, maxjas;
    double z_min, z_max;
    int brightness;
    double fraction;
    float z;
};

TEST(Genruchnpk, DepthInBothModes) {
    // Mode 0 takes (255 - j) / 255 and mode 1 takes (maxjas - j) / (maxjas - minjas); Z is
    // z_mingleb - |z_maxgleb - z_mingleb| x fraction, so 120 in the range 40 to 200 gives 0.5 and
    // Z -1.
    const PointCase cases[] = {
        {0, 0, 255, 0, -2, 255, 0, 0.0f},
        {0, 0, 255, 0, -2, 0, 1, -2.0f},
        {0, 0, 255, 0, -2, 128, static_cast<double>(127 / 255.0L),
         static_cast<float>(
             static_cast<double>(-2 * static_cast<long double>(static_cast<double>(127 / 255.0L))))},
        {0, 0, 255, 1, 3, 0, 1, -1.0f},  // the range is measured down from the top surface
        {1, 40, 200, 0, -2, 200, 0, 0.0f},
        {1, 40, 200, 0, -2, 40, 1, -2.0f},
        {1, 40, 200, 0, -2, 120, 0.5, -1.0f},
        {1, 90, 90, 0.5, -2, 90, 0, 0.5f},  // one brightness: the top surface, never NaN
        {7, 0, 255, 0, -2, 0, 1, -2.0f},    // an unknown mode works as mode 0
    };
    for (const auto& c : cases) {
        JobParams p;
        p.rodz_anal = c.mode;
        p.z_mingleb = c.z_min;
        p.z_maxgleb = c.z_max;
        BrightnessStats s;
        s.minjas = c.minjas;
        s.maxjas = c.maxjas;
        test::FakeUi ui;
        // procgleb starts at -1, so the checks prove that the call writes it, even where the value
        // is 0.
        double procgleb = -1;
        // Grid position (3, 2) with a step of 0.2 gives X 0.6 and Y 0.4 in every case.
        const blxyz point = genruchnpk(c.brightness, 3, 2, 0.2, p, s, ui, procgleb);
        EXPECT_EQ(procgleb, c.fraction) << "mode " << c.mode << " brightness " << c.brightness;
        EXPECT_EQ(point.z, c.z) << "mode " << c.mode << " brightness " << c.brightness;
        EXPECT_EQ(point.x, 0.6f);
        EXPECT_EQ(point.y, 0.4f);
        // No case goes beyond 1000 mm, so no warning is expected.
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST(Genruchnpk, BrightnessOneTwentyEightIsAboutHalfDepth) {
    JobParams p;
    BrightnessStats s;
    test::FakeUi ui;
    double procgleb = 0;
    // Default parameters give a 2 mm range: -2 x 127 / 255 is about -0.99608.
    EXPECT_NEAR(genruchnpk(128, 0, 0, 0.2, p, s, ui, procgleb).z, -0.996, 0.0005);
}

TEST(Genruchnpk, WarnsBeyondThousandMillimetresAndKeepsThePoint) {
    JobParams p;
    p.z_maxgleb = -2000.5;
    BrightnessStats s;
    s.separator = ',';
    test::FakeUi ui;
    double procgleb = 0;
    // Brightness 0 takes the full depth of -2000.5, which is returned unchanged alongside the
    // warning.
    const blxyz point = genruchnpk(0, 0, 0, 0.2, p, s, ui, procgleb);
    EXPECT_EQ(point.z, -2000.5f);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The value in the message uses the statistics' separator as its decimal mark.
    EXPECT_EQ(ui.messages[0], "Z>1000 =-2000,5");
    // Brightness 255 lies at the surface, so no second message is added.
    genruchnpk(255, 0, 0, 0.2, p, s, ui, procgleb);
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(Oddprakt, FeedFollowsTheFullDepthFraction) {
    // The feed runs from max at fraction 0 to min at fraction 1 and is rounded: 0.5 gives 400 -
    // 175 = 225, and 0.999 gives 50.35, which becomes 50; a minimum above the maximum leaves the
    // maximum.
    const struct {
        int max, min;
        double fraction;
        int feed;
    } cases[] = {
        {400, 50, 0, 400},    {400, 50, 1, 50},   {400, 50, 0.5, 225},
        {400, 50, 0.999, 50}, {400, 400, 1, 400}, {300, 500, 1, 300},
    };
    for (const auto& c : cases) {
        JobParams p;
        p.predkpracy = c.max;
        p.predkpracymin = c.min;
        EXPECT_EQ(oddprakt(p, c.fraction), c.feed) << c.max << " " << c.min << " " << c.fraction;
    }
}

}  // namespace
}  // namespace velkaro
