// The millimetres-per-pixel field: typing, leaving, relief sizes with either separator.
#include "core/settings/pxl2mm.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::FakeUi;
using Check = Pxl2mmWynik::Check;

// Each row types a text with coile at 0.5 and a 640 by 100 pixel picture. A good number becomes
// coile at once, and the sizes are pixels times coile: 640 × 0.2 = 128, 100 × 0.2 = 20, 640 ×
// 0.123456789 = 79.01234496. Only the job's separator is read, so "0,2" on a '.' job is not a
// number. Zero, negatives and values above 100 are marked by check, but coile stays 0.5 and the
// sizes stay empty. 100 itself is taken.
TEST(Pxl2mm, ChangeTakesGoodTextsAndMarksBadOnes) {
    struct Case {
        char separator;
        const char* text;
        Check check;
        double coile;
        const char* x_mm;
        const char* y_mm;
    };
    const Case cases[] = {
        {'.', "0.2", Check::number, 0.2, "128", "20"},
        {',', "0,2", Check::number, 0.2, "128", "20"},
        {',', "0,15", Check::number, 0.15, "96", "15"},
        {'.', "0.1", Check::number, 0.1, "64", "10"},
        {'.', "0.123456789", Check::number, 0.123456789, "79.01234496", "12.3456789"},
        {'.', "0,2", Check::not_a_number, 0.5, "", ""},
        {',', "0.2", Check::not_a_number, 0.5, "", ""},
        {'.', "", Check::not_a_number, 0.5, "", ""},
        {'.', "abc", Check::not_a_number, 0.5, "", ""},
        {'.', "0", Check::not_positive, 0.5, "", ""},  // on the way to "0.5": marked, not taken
        {'.', "-0.1", Check::not_positive, 0.5, "", ""},
        {'.', "100", Check::number, 100, "64000", "10000"},
        {'.', "100.5", Check::too_large, 0.5, "", ""},
        {'.', "99999999999", Check::too_large, 0.5, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FakeUi ui;
        Job job;
        job.regional.decimal_separator = c.separator;
        job.params.coile = 0.5;
        job.picture.maxx = 640;
        job.picture.maxy = 100;
        const Pxl2mmWynik w = pixel_size_typed(job, ui, c.text);
        EXPECT_EQ(job.params.coile, c.coile);
        EXPECT_EQ(w.check, c.check);
        // rozmiar is set exactly when the check is number.
        EXPECT_EQ(w.rozmiar, c.check == Check::number);
        EXPECT_EQ(w.x_mm, c.x_mm);
        EXPECT_EQ(w.y_mm, c.y_mm);
        // Only a not_a_number result leaves a kom, and nothing reaches ui.messages while typing.
        EXPECT_EQ(ui.last_kom(),
                  c.check == Check::not_a_number ? "Błąd (error) txt -> number in pxl2mm" : "");
        EXPECT_TRUE(ui.messages.empty());
    }
}

// Leaving the field with a value at or below 0, or above 100, shows one message and keeps coile at
// 0.25. The returned text is that value written with the job's ',' ("0,25"), and the x size comes
// from it: 640 × 0.25 = 160. The built-in message text gives way to velkaro.number_above_0 or
// velkaro.coile_too_large when the captions hold them.
TEST(Pxl2mm, ExitRefusesZeroOrLessOrAbove100AndKeepsThePreviousValue) {
    const struct {
        const char* text;
        bool english;
        const char* message;
    } cases[] = {
        {"0", false, "Liczba musi być większa od 0"},
        {"-0,5", false, "Liczba musi być większa od 0"},
        {"100,01", false, "Liczba musi być nie większa niż 100"},
        {"99999999999", true, "too large"},
        {"0", true, "above zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FakeUi ui;
        Job job;
        if (c.english) {
            job.texts.captions["velkaro.number_above_0"] = "above zero";
            job.texts.captions["velkaro.coile_too_large"] = "too large";
        }
        job.regional.decimal_separator = ',';
        job.params.coile = 0.25;
        job.picture.maxx = 640;
        const Pxl2mmWynik w = pixel_size_left(job, ui, c.text);
        EXPECT_EQ(job.params.coile, 0.25);
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(w.tekst, "0,25");
        EXPECT_EQ(w.x_mm, "160");
    }
}

// A text with trailing characters ("0.2x") is not a number. One message is shown, coile keeps the
// 0.2 it already had, no size is returned and check is none.
TEST(Pxl2mm, ExitRejectsBadTextAndChangesNothing) {
    FakeUi ui;
    Job job;
    const Pxl2mmWynik w = pixel_size_left(job, ui, "0.2x");
    EXPECT_EQ(job.params.coile, 0.2);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Wpisz poprawnie liczbę"});
    EXPECT_FALSE(w.rozmiar);
    EXPECT_EQ(w.check, Check::none);
}

// A good value on leaving sets coile and refreshes the sizes (10 × 1.5 = 15). The typed text
// stays, so tekst is empty and no message appears.
TEST(Pxl2mm, ExitWithAGoodValueJustRefreshes) {
    FakeUi ui;
    Job job;
    job.picture.maxy = 10;
    const Pxl2mmWynik w = pixel_size_left(job, ui, "1.5");
    EXPECT_EQ(job.params.coile, 1.5);
    EXPECT_EQ(w.y_mm, "15");
    EXPECT_EQ(w.tekst, std::nullopt);
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace velkaro
