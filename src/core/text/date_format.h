// Local date and time in the user's Qt-style patterns ("yyyy-MM-dd", "HH:mm:ss"), with the
// clock as a parameter so that written headers can be checked.
#pragma once

#include <string>
#include <string_view>

namespace velkaro {

/// A broken-down local time.
struct LocalTime {
    int year = 1970, month = 1, day = 1;   ///< month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;  ///< 24-hour clock
    int millisecond = 0;
    int weekday = 4;  ///< 0 Sunday .. 6 Saturday
};

/// A source of the current local time.
using Clock = LocalTime (*)();

/// The system's current local time.
LocalTime local_time_now();

/// `t` written in `pattern`: d dd ddd dddd, M MM MMM MMMM, yy yyyy, h hh H HH, m mm, s ss, z zzz,
/// AP ap A a, text in single quotes ('' is a quote); other characters are copied. English names.
std::string format_datetime(std::string_view pattern, const LocalTime& t);

}  // namespace velkaro
