// The "Time: " texts of the contour and clearing commands, with a clock tests can replace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/model/params.h"

namespace velkaro {

/// Milliseconds since any fixed moment; a command reads it before and after its work.
using MsClock = std::function<std::int64_t()>;

/// The system's steady clock in milliseconds.
std::int64_t steady_clock_ms();

/// The elapsed time as "h:m:s.ms", each a plain number (4073 ms gives "0:0:4.73"); from two
/// days on, the date and time that many days after 1899-12-30 in the regional formats.
std::string czas_trwania(std::int64_t ms, const RegionalSettings& regional);

}  // namespace velkaro
