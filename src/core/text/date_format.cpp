// A small formatter for the Qt-style date and time patterns kept in the regional settings.
#include "core/text/date_format.h"

#include <ctime>

namespace velkaro {

// The realtime clock's seconds are broken down by localtime_r. tm_year counts from 1900 and tm_mon
// from 0, hence the additions, and the milliseconds come from the nanoseconds.
LocalTime local_time_now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    t.weekday = tm.tm_wday;
    return t;
}

namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// The minus sign goes before the zero padding, so -5 at width 2 gives "-05". The width is only a
// minimum: 2024 at width 2 stays "2024".
void number(std::string& out, int value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// This counts how many characters from i repeat s[i], at least 1.
std::size_t run_length(std::string_view s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && s[i + n] == s[i]) ++n;
    return n;
}

// Any a or A outside quotes turns h into a 12-hour field. A '' pair toggles twice and so leaves
// the quoting as it was.
bool has_am_pm(std::string_view pattern) {
    bool quoted = false;
    for (char c : pattern) {
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && (c == 'a' || c == 'A'))
            return true;
    }
    return false;
}

}  // namespace

std::string format_datetime(std::string_view pattern, const LocalTime& t) {
    std::string out;
    const bool twelve_hour = has_am_pm(pattern);
    // Out-of-range values fall to index 0 only for the name tables, so the tables are never
    // overrun. Numbers still print t.month as given.
    const int month = t.month >= 1 && t.month <= 12 ? t.month - 1 : 0;
    const int weekday = t.weekday >= 0 && t.weekday <= 6 ? t.weekday : 0;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // A '' outside quotes writes one quote, and inside quotes a '' writes one quote too. For
        // example, 'o''clock' gives o'clock. An unclosed quote copies the rest of the pattern, and
        // i then passes the end.
        if (c == '\'') {
            std::size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == '\'') {
                out += '\'';
                i = j + 1;
                continue;
            }
            for (; j < pattern.size(); ++j) {
                if (pattern[j] != '\'')
                    out += pattern[j];
                else if (j + 1 < pattern.size() && pattern[j + 1] == '\'')
                    out += pattern[j++];
                else
                    break;
            }
            i = j + 1;
            continue;
        }
        std::size_t n = run_length(pattern, i);
        switch (c) {
            case 'd':
                // Runs longer than four are taken in pieces: "ddddd" is dddd followed by d.
                n = std::min<std::size_t>(n, 4);
                if (n <= 2)
                    number(out, t.day, static_cast<int>(n));
                else
                    out += n == 3 ? std::string(kDays[weekday], 3) : kDays[weekday];
                break;
            case 'M':
                n = std::min<std::size_t>(n, 4);
                if (n <= 2)
                    number(out, t.month, static_cast<int>(n));
                else
                    out += n == 3 ? std::string(kMonths[month], 3) : kMonths[month];
                break;
            case 'y':
                // A single y is copied as it stands. With year 2024, "yyy" gives "24" from yy and
                // then a literal "y".
                if (n >= 4) {
                    n = 4;
                    number(out, t.year, 4);
                } else if (n >= 2) {
                    n = 2;
                    number(out, t.year % 100, 2);
                } else {
                    out += c;
                }
                break;
            case 'h':
            case 'H': {
                n = std::min<std::size_t>(n, 2);
                int hour = t.hour;
                // In 12-hour form, hour 0 becomes 12 and hour 13 becomes 1.
                if (c == 'h' && twelve_hour) hour = hour % 12 == 0 ? 12 : hour % 12;
                number(out, hour, static_cast<int>(n));
                break;
            }
            case 'm':
                n = std::min<std::size_t>(n, 2);
                number(out, t.minute, static_cast<int>(n));
                break;
            case 's':
                n = std::min<std::size_t>(n, 2);
                number(out, t.second, static_cast<int>(n));
                break;
            case 'z':
                n = n >= 3 ? 3 : 1;
                number(out, t.millisecond, static_cast<int>(n));
                break;
            case 'A':
            case 'a': {
                // AP or ap takes two characters whether or not the second letter's case matches.
                // The output's case follows the first letter alone.
                const bool two = i + 1 < pattern.size() && (pattern[i + 1] == 'P' || pattern[i + 1] == 'p');
                n = two ? 2 : 1;
                std::string text = t.hour < 12 ? "AM" : "PM";
                if (c == 'a') text = t.hour < 12 ? "am" : "pm";
                out += text;
                break;
            }
            default:
                // Any other character is copied for its whole run.
                out.append(n, c);
        }
        i += n;
    }
    return out;
}

}  // namespace velkaro
