// The elapsed-time text of the contour and clearing commands.
#include "core/paths/elapsed_time.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// Below two days the text is hours:minutes:seconds.milliseconds, each without leading zeros. So
// 4073 ms gives "0:0:4.73", meaning 4 s and 73 ms. Hours run past 24, a negative time prints as
// zero, and from two days on a date counted from 1900-01-01 is shown instead, with the time
// appended only when it is not zero.
TEST(ElapsedTime, PlainNumbersWithoutLeadingZeros) {
    const RegionalSettings regional;
    const struct {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {4073, "0:0:4.73"},
        {0, "0:0:0.0"},
        {3723004, "1:2:3.4"},
        {86400000 + 3600000, "25:0:0.0"},
        {2 * 86400000LL, "1900-01-01"},
        {2 * 86400000LL + 3661000, "1900-01-01 01:01:01"},
        {-5, "0:0:0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(czas_trwania(c.ms, regional), c.text) << c.ms;
}

// The date form takes its patterns from the regional settings. Here 33 days count on to 1 February
// 1900, and 5 s render through H:mm:ss as 0:00:05.
TEST(ElapsedTime, DateFormFollowsTheRegionalPatterns) {
    RegionalSettings regional;
    regional.short_date_format = "dd.MM.yyyy";
    regional.long_time_format = "H:mm:ss";
    EXPECT_EQ(czas_trwania(33 * 86400000LL + 5000, regional), "01.02.1900 0:00:05");
}

}  // namespace
}  // namespace velkaro
