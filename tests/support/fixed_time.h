// The fixed local time that tests give to every writer of a dated header.
#pragma once

#include "core/text/date_format.h"

namespace velkaro::test {

/// 2026-03-07 14:05:09 (the weekday left at its default).
inline LocalTime fixed_time() {
    LocalTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 7;
    t.hour = 14;
    t.minute = 5;
    t.second = 9;
    return t;
}

}  // namespace velkaro::test
