// Decimal rounding and the number texts every writer and field uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velkaro {

/// `podstaw` to the power `wykladnik` by repeated multiplication; 1.0 when `wykladnik` <= 0.
double potega(std::int32_t podstaw, std::int32_t wykladnik);

/// x rounded to a whole number, halves away from zero (the half added in extended precision).
double Zaokraglenie(double x);

/// `kwota` rounded to `do_ilu` decimals (halves away from zero) as a count of ten-thousandths;
/// for 5 decimals a second rounding to 4 (half to even). Never minus zero. Only for
/// |kwota| x 10^do_ilu below 9e14 (zaokr and append_rounded check that).
std::int64_t zaokr_10000(double kwota, std::int32_t do_ilu);

/// `kwota` rounded to `do_ilu` decimals (0..5); see zaokr_10000. NaN and infinities pass through.
double zaokr(double kwota, std::int32_t do_ilu);

/// The general number form: at most 15 significant digits, shortest, fixed notation for 0 and
/// for 0.00001 <= |v| with at most 15 integer digits, otherwise mantissa "E" exponent.
std::string format_general(double v, char separator);

/// Appends the general number form of v to `out` (no allocation when `out` has room).
void append_general(std::string& out, double v, char separator);

/// The general form of zaokr(li, ile) with the given separator.
std::string piszfl(double li, std::int32_t ile, char separator);

/// Appends zaokr(l, do_ilu) in the general form with `separator`, followed by the separator
/// when it is a whole number and `whole_mark` is set. No allocation when `out` has room.
void append_rounded(std::string& out, double l, std::int32_t do_ilu, char separator, bool whole_mark);
/// Parses a decimal number written with `separator` (blanks around it, optional sign, optional
/// exponent). Returns false when the text is not such a number.
bool parse_decimal(std::string_view text, char separator, double& value);

/// Parses a decimal integer (blanks around it, optional sign); false when it is not one or
/// does not fit 32 bits.
bool parse_int(std::string_view text, std::int32_t& value);

/// Parses a number typed by the user, accepting "." and "," alike; throws Error
/// "'text' is not a valid floating point value" otherwise.
double edit2real(std::string_view text);

}  // namespace velkaro
