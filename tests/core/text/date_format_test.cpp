// Qt-style date and time patterns of the G-code header.
#include "core/text/date_format.h"

#include <gtest/gtest.h>

#include "support/fixed_time.h"

namespace velkaro {
namespace {

// Starts from fixed_time with millisecond and weekday set by hand; the rows expect weekday 6 to
// print as Saturday and millisecond 42 as 042 under zzz, while quoted text is copied as is and ''
// gives one quote.
TEST(FormatDatetime, Patterns) {
    LocalTime t = test::fixed_time();
    t.millisecond = 42;
    t.weekday = 6;
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyy-MM-dd", "2026-03-07"}, {"HH:mm:ss", "14:05:09"},
        {"d.M.yy", "7.3.26"},         {"dd/MM/yyyy", "07/03/2026"},
        {"h:mm AP", "2:05 PM"},       {"hh:mm:ss ap", "02:05:09 pm"},
        {"H:m:s.zzz", "14:5:9.042"},  {"dddd, MMMM d", "Saturday, March 7"},
        {"ddd MMM", "Sat Mar"},       {"'at' HH'h' ''", "at 14h '"},
    };
    // The pattern is streamed as the failure message so that a broken row names itself.
    for (const auto& c : cases) EXPECT_EQ(format_datetime(c.pattern, t), c.text) << c.pattern;
}

// Only the hour is set; h turns hour 0 into 12 with AM and hour 12 into 12 with PM, while H leaves
// 12 as it is.
TEST(FormatDatetime, MidnightAndNoonOnTheTwelveHourClock) {
    LocalTime t;
    t.hour = 0;
    EXPECT_EQ(format_datetime("h AP", t), "12 AM");
    t.hour = 12;
    EXPECT_EQ(format_datetime("h AP", t), "12 PM");
    EXPECT_EQ(format_datetime("H", t), "12");
}

}  // namespace
}  // namespace velkaro
