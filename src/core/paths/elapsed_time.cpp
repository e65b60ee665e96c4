// Elapsed-time text: hours, minutes, seconds and milliseconds, or a date and time past two days.
#include "core/paths/elapsed_time.h"

#include <chrono>

#include "core/text/date_format.h"

namespace velkaro {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// The calendar date of a day count from 1970-01-01 (proleptic Gregorian).
void civil_from_days(std::int64_t z, int& y, int& m, int& d) {
    // The count is shifted to start on 0000-03-01, so each leap day ends its year, and split into
    // 400-year eras of 146097 days; mp counts months from March.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

}  // namespace

std::int64_t steady_clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string czas_trwania(std::int64_t ms, const RegionalSettings& regional) {
    // A negative span shows as zero.
    if (ms < 0) ms = 0;
    const std::int64_t days = ms / kMsPerDay;
    const std::int64_t rest = ms % kMsPerDay;
    LocalTime t;
    t.hour = static_cast<int>(rest / 3600000);
    t.minute = static_cast<int>(rest / 60000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    // Under two days the hours run past 24: 90061001 ms is one day plus 3661001 ms, giving
    // "25:1:1.1".
    if (days < 2) {
        return std::to_string(days * 24 + t.hour) + ":" + std::to_string(t.minute) + ":" +
               std::to_string(t.second) + "." + std::to_string(t.millisecond);
    }
    constexpr std::int64_t kDays1899To1970 = 25569;  // 1899-12-30 to 1970-01-01
    // z counts days from 1970-01-01; 25569 days give z = 0, the date 1970-01-01.
    const std::int64_t z = days - kDays1899To1970;
    civil_from_days(z, t.year, t.month, t.day);
    // Adding 11 rather than 4 keeps the sum positive when z is negative, as C++ remainders then
    // are; Thursday comes out as 4, so Sunday is 0.
    t.weekday = static_cast<int>(((z % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    std::string text = format_datetime(regional.short_date_format, t);
    // A whole number of days shows the date alone.
    if (rest != 0) text += " " + format_datetime(regional.long_time_format, t);
    return text;
}

}  // namespace velkaro
