// The picture's edits and its 16-bit samples: the negative and grey follow them exactly, every
// other edit drops them and says so.
#include "core/picture/deep_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/picture/colour_removal.h"
#include "core/picture/picture_mouse.h"
#include "core/picture/sample16.h"
#include "core/picture/tile.h"
#include "core/picture/tone_filters.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

/// A 3 x 2 picture of colour samples with their 8-bit reduction as the working picture.
Job colour_job() {
    Job job;
    job.picture.deep = DeepSamples(3, 2, 3);
    job.picture.obraz = Bitmap(3, 2);
    const std::uint16_t samples[6][3] = {{0, 1, 2},         {128, 129, 255},    {256, 32767, 65535},
                                         {65535, 65535, 0}, {1000, 2000, 3000}, {40000, 10, 65534}};
    for (int i = 0; i < 6; ++i) {
        const int x = i % 3, y = i / 3;
        for (int k = 0; k < 3; ++k) job.picture.deep.row(y)[3 * x + k] = samples[i][k];
        job.picture.obraz.set_pixel(
            x, y, rgb(reduce16(samples[i][0]), reduce16(samples[i][1]), reduce16(samples[i][2])));
    }
    job.picture.maxx = 3;
    job.picture.maxy = 2;
    return job;
}

// The negative must map each sample v to 65535 - v, for example 1000 to 64535. It must also
// rebuild obraz from the new samples, with channel k's reduced value in byte k of the pixel.
TEST(DeepEdits, NegativeFollowsEverySampleAndStaysTheReductionOfThem) {
    Job job = colour_job();
    // The copy is taken before the edit, so every expected value comes from the untouched samples.
    const DeepSamples before = job.picture.deep;
    test::FakeUi ui;
    negacja(job, ui);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            std::uint32_t reduced = 0;
            for (int k = 0; k < 3; ++k) {
                const std::uint16_t v = job.picture.deep.row(y)[3 * x + k];
                EXPECT_EQ(v, 65535 - before.row(y)[3 * x + k]);
                reduced |= reduce16(v) << (8 * k);
            }
            EXPECT_EQ(job.picture.obraz.pixel(x, y), reduced) << x << ", " << y;
        }
    // The negative keeps its samples, so it must leave no message at all, kDeepDropped included.
    EXPECT_TRUE(ui.koms.empty());
}

// Grey keeps one channel, the mean of the three rounded by lround. For example, {128, 129, 255}
// gives 512 / 3 = 170.67, which rounds to 171, and {65535, 65535, 0} gives 43690.
TEST(DeepEdits, GreyKeepsOneSampleOfTheRoundedMean) {
    Job job = colour_job();
    const DeepSamples before = job.picture.deep;
    test::FakeUi ui;
    zamien_na_szary(job, ui);
    ASSERT_EQ(job.picture.deep.channels(), 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const std::uint16_t* p = before.row(y) + 3 * x;
            // The sum is taken in long double so that three samples near 65535 neither overflow
            // nor lose the fraction before rounding.
            const long double mean = (static_cast<long double>(p[0]) + p[1] + p[2]) / 3;
            // With one channel left, pixel x sits at index x of its row rather than 3 * x.
            EXPECT_EQ(job.picture.deep.row(y)[x], static_cast<std::uint16_t>(std::lround(mean)));
        }
    // Grey again changes nothing more.
    const DeepSamples grey = job.picture.deep;
    zamien_na_szary(job, ui);
    // The pixel at (2, 1) was {40000, 10, 65534}, and its mean rounds to 35181. Running grey on
    // one-channel samples must keep that value.
    EXPECT_EQ(job.picture.deep.row(1)[2], grey.row(1)[2]);
}

TEST(DeepEdits, EveryOtherEditDropsTheSamplesWithANote) {
    // Each edit is paired with a label for the trace. The lambdas supply the extra arguments some
    // edits take: the threshold 100, the colour 1, and the click point (1, 1) with fpkm set first.
    const std::pair<const char*, std::function<void(Job&, UiPort&)>> edits[] = {
        {"black and white", [](Job& j, UiPort& u) { szary2bw(j, u, 100); }},
        {"sharpen", wyostrz},
        {"lone pixels", usun_sam_pix},
        {"remove grey", usun_szary},
        {"keep grey", usun_oprocz_szary},
        {"remove colour", [](Job& j, UiPort& u) { usun_wybrany_kolor(j, u, 1); }},
        {"draw",
         [](Job& j, UiPort& u) {
             j.picture.fpkm = 1;
             klik_na_obrazku(j, u, 1, 1);
         }},
        {"rub out",
         [](Job& j, UiPort& u) {
             j.picture.fpkm = 0;
             klik_na_obrazku(j, u, 1, 1);
         }},
    };
    // Every edit gets a fresh colour_job, so each one starts with samples to drop.
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        Job job = colour_job();
        test::FakeUi ui;
        edit(job, ui);
        EXPECT_TRUE(job.picture.deep.empty());
        // ASSERT stops this edit before back() could be called on an empty list.
        ASSERT_FALSE(ui.koms.empty());
        EXPECT_EQ(ui.koms.back(), kDeepDropped);
        // Without samples the same edit says nothing of them.
        test::FakeUi quiet;
        // The same job is edited again, now without samples. Any message it gives may not be
        // kDeepDropped.
        edit(job, quiet);
        for (const std::string& k : quiet.koms) EXPECT_NE(k, kDeepDropped);
    }
    // zamien_w_kafelek takes no UiPort, so only the dropping of the samples is checked, not a
    // note.
    Job tiled = colour_job();
    zamien_w_kafelek(tiled, 0);
    EXPECT_TRUE(tiled.picture.deep.empty());
    // Reading a colour is no edit.
    Job read = colour_job();
    // With fpkm at 2 the click at (1, 1) must leave the samples in place, unlike fpkm 0 and 1
    // above.
    read.picture.fpkm = 2;
    test::FakeUi ui;
    klik_na_obrazku(read, ui, 1, 1);
    EXPECT_FALSE(read.picture.deep.empty());
}

}  // namespace
}  // namespace velkaro
