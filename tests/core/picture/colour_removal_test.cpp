// Colour removal: greys, non-greys, and the selected colour exactly or in all brightnesses.
#include "core/picture/colour_removal.h"

#include <gtest/gtest.h>

#include "core/text/error.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

// Builds a one-row picture holding exactly the given colours, written through the writable
// pixels() vector.
Job job_with_row(std::vector<std::uint32_t> colours) {
    Job job;
    job.picture.obraz = Bitmap(static_cast<int>(colours.size()), 1);
    job.picture.obraz.pixels() = colours;
    return job;
}

TEST(UsunSzary, GreysGoOthersStay) {
    // Greys here are colours with three equal channels, black and white included. rgb(255, 254,
    // 255) differs by one and is not grey.
    Job job = job_with_row({kBlack, rgb(7, 7, 7), kWhite, rgb(255, 254, 255)});
    test::FakeUi ui;
    usun_szary(job, ui);
    EXPECT_EQ(job.picture.obraz.pixels(),
              (std::vector<std::uint32_t>{kWhite, kWhite, kWhite, rgb(255, 254, 255)}));
    // One row gives one UI event, no gauge and no messages.
    EXPECT_EQ(ui.events, 1);
    EXPECT_EQ(ui.gauge_maximum, 0);
    EXPECT_TRUE(ui.opis.empty());
}

TEST(UsunOproczSzary, NonGreysGo) {
    Job job = job_with_row({kBlack, rgb(7, 7, 7), kWhite, rgb(255, 254, 255)});
    test::FakeUi ui;
    usun_oprocz_szary(job, ui);
    // The same row as above, now keeping its greys and whitening the one non-grey pixel.
    EXPECT_EQ(job.picture.obraz.pixels(), (std::vector<std::uint32_t>{kBlack, rgb(7, 7, 7), kWhite, kWhite}));
}

TEST(UsunWybranyKolor, BothModes) {
    const struct {
        std::uint32_t selected, pixel;
        bool gone_exact, gone_all;
    } cases[] = {
        {rgb(200, 100, 50), rgb(100, 50, 25), false, false},  // quotients double: far apart
        {rgb(200, 100, 50), rgb(201, 100, 50), false, true},  // differences 0.006, 0, 0
        {rgb(200, 100, 50), rgb(200, 100, 50), true, true},
        {rgb(200, 100, 50), rgb(200, 100, 0), false, false},  // infinite quotient in the picture
        {rgb(255, 0, 0), rgb(255, 0, 0), true, true},
        {rgb(255, 0, 0), rgb(254, 0, 0), false, false},  // infinite minus infinite is never close
        {rgb(255, 0, 0), rgb(255, 1, 1), false, false},
    };
    for (const auto& c : cases) {
        // Mode 1 removes only the exact colour. Mode 2 compares channel quotients, so a darker or
        // lighter copy can also match. The identical pure red is removed in both modes even though
        // its quotients are infinite.
        for (std::uint8_t tryb : {1, 2}) {
            Job job = job_with_row({c.pixel});
            job.picture.wybrkolor = c.selected;
            test::FakeUi ui;
            usun_wybrany_kolor(job, ui, tryb);
            const bool gone = job.picture.obraz.pixel(0, 0) == kWhite;
            EXPECT_EQ(gone, tryb == 1 ? c.gone_exact : c.gone_all)
                << std::hex << c.selected << " " << c.pixel << " mode " << int(tryb);
        }
    }
}

TEST(UsunWybranyKolor, OtherModesChangeNothing) {
    Job job = job_with_row({kBlack});
    test::FakeUi ui;
    // Modes other than 1 and 2 leave the picture untouched.
    usun_wybrany_kolor(job, ui, 3);
    EXPECT_EQ(job.picture.obraz.pixel(0, 0), kBlack);
}

TEST(ColourRemoval, CancelLeavesThePictureAsItWas) {
    const struct {
        const char* name;
        void (*remove)(Job&, UiPort&);
    } cases[] = {
        {"greys", usun_szary},
        {"all but greys", usun_oprocz_szary},
        {"selected colour", [](Job& j, UiPort& u) { usun_wybrany_kolor(j, u, 1); }},
    };
    for (const auto& c : cases) {
        // Two rows, each with a grey and a red pixel; the cancel comes after the first row.
        Job job;
        job.picture.obraz = Bitmap(2, 2);
        job.picture.obraz.pixels() = {rgb(90, 90, 90), rgb(200, 0, 0), rgb(90, 90, 90), rgb(200, 0, 0)};
        job.picture.wybrkolor = rgb(200, 0, 0);
        // Kept to prove that the first row's changes do not survive the cancel.
        const Bitmap before = job.picture.obraz;
        test::FakeUi ui;
        ui.cancel_after = 0;
        EXPECT_THROW(c.remove(job, ui), Cancelled) << c.name;
        // After the cancel the whole picture equals its state before the call, for each of the
        // three removals.
        EXPECT_EQ(job.picture.obraz, before) << c.name;
    }
}

}  // namespace
}  // namespace velkaro
