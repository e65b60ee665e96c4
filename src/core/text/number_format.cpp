// Decimal rounding and number texts, without iostreams or locale calls.
#include "core/text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/text/error.h"

namespace velkaro {

// The power is computed by repeated multiplication. An exponent of 0 or below gives 1.0, so a
// negative do_ilu rounds like 0 decimals.
double potega(std::int32_t podstaw, std::int32_t wykladnik) {
    double result = 1.0;
    for (std::int32_t i = 0; i < wykladnik; ++i) result *= podstaw;
    return result;
}

// 0.5 is added to the magnitude in long double and the result truncated: half away from zero, so
// 2.5 gives 3 and -2.5 gives -3. NaN fails the range test and is returned as it is.
double Zaokraglenie(double x) {
    const long double shifted =
        x >= 0 ? static_cast<long double>(x) + 0.5L : static_cast<long double>(x) - 0.5L;
    // Beyond 64-bit integers every double is whole already; the conversion would be undefined.
    if (!(std::fabs(shifted) < 9.2e18L)) return x;
    return static_cast<double>(static_cast<std::int64_t>(std::trunc(shifted)));
}

namespace {

// Whether zaokr_10000 holds |kwota| rounded to `do_ilu` decimals in ten-thousandths without overflow.
bool fits_ten_thousandths(double kwota, std::int32_t do_ilu) {
    // This bound keeps the scaled value, times the up to 10^4 of zaokr_10000, inside int64.
    return std::fabs(kwota) * potega(10, do_ilu) < 9e14;
}

}  // namespace

// The magnitude is rounded to do_ilu decimals half away from zero and expressed in
// ten-thousandths; the sign is applied last. For example, 1.23456 at 2 decimals scales to 123.456,
// t = 123, and b = 12300.
std::int64_t zaokr_10000(double kwota, std::int32_t do_ilu) {
    const bool negative = !(kwota >= 0);
    const double a = std::fabs(kwota);
    const double scaled = potega(10, do_ilu) * a;  // rounded to double before rounding
    const auto t = static_cast<std::int64_t>(Zaokraglenie(scaled));
    std::int64_t b;
    if (do_ilu <= 4) {
        b = t * static_cast<std::int64_t>(potega(10, 4 - std::max(do_ilu, 0)));
    } else {
        // t * 10000 / 10^n with the quotient rounded half to even.
        const auto divisor = static_cast<std::int64_t>(potega(10, do_ilu - 4));
        // A rest of exactly half rounds to an even b. For example, t = 1234550 with divisor 100
        // gives 12346, and t = 1234450 stays 12344.
        b = t / divisor;
        const std::int64_t rest = t % divisor;
        if (2 * rest > divisor || (2 * rest == divisor && (b & 1))) ++b;
    }
    return negative ? -b : b;
}

// Non-finite input is returned as it is. Large values are rounded in long double. All others go
// through ten-thousandths, so the result has at most four decimals even when do_ilu is above 4;
// for example, 3.14159 at 2 decimals gives 31400 and so 3.14.
double zaokr(double kwota, std::int32_t do_ilu) {
    if (!std::isfinite(kwota)) return kwota;
    if (!fits_ten_thousandths(kwota, do_ilu)) {
        const long double scale = potega(10, do_ilu);
        const long double t = std::trunc(std::fabs(static_cast<long double>(kwota)) * scale + 0.5L) / scale;
        return static_cast<double>(kwota < 0 ? -t : t);
    }
    return static_cast<double>(static_cast<long double>(zaokr_10000(kwota, do_ilu)) / 10000.0L);
}

namespace {

void append_special(std::string& out, double v) {
    if (std::isnan(v))
        out += "NAN";
    else
        out += v < 0 ? "-INF" : "INF";
}

// Appends a whole number held in ten-thousandths in the general form (|b| < 10^15 * 10^4).
void append_ten_thousandths(std::string& out, std::int64_t b, char separator) {
    // Trailing zeros of the four fraction digits are dropped, and a whole value gets no separator.
    // So 12300 gives "1.23", 10000 gives "1", and -5 gives "-0.0005".
    if (b < 0) {
        out += '-';
        b = -b;
    }
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, b / 10000);
    out.append(buf, r.ptr);
    int frac = static_cast<int>(b % 10000);
    if (frac == 0) return;
    char digits[4];
    for (int i = 3; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + frac % 10);
        frac /= 10;
    }
    int len = 4;
    while (digits[len - 1] == '0') --len;
    out += separator;
    out.append(digits, len);
}

}  // namespace

void append_general(std::string& out, double v, char separator) {
    if (!std::isfinite(v)) return append_special(out, v);
    // v == 0 is also true for -0.0, so a negative zero is written as "0".
    if (v == 0) {
        out += '0';
        return;
    }
    // d.dddddddddddddde±x: the value rounded to 15 significant digits.
    char buf[40];
    // For example, 1234.5 comes out as "1.23450000000000e+03", giving the digits 12345 and
    // exponent 3, and then "1234.5".
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const char* p = buf;
    const char* end = r.ptr;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    const char* e_pos = static_cast<const char*>(std::memchr(p, 'e', end - p));
    int exponent = 0;
    // A leading '+' is skipped because from_chars does not accept it.
    std::from_chars(e_pos + 1 + (e_pos[1] == '+'), end, exponent);
    char digits[15];
    int n = 0;
    for (const char* q = p; q < e_pos; ++q)
        if (*q != '.') digits[n++] = *q;
    while (n > 1 && digits[n - 1] == '0') --n;

    // Exponents from -5 to 14 are written in fixed form, so 0.00012 gives "0.00012". Others use
    // the E form: 1e20 gives "1E20" and 1.5e-7 gives "1.5E-7".
    if (exponent >= -5 && exponent <= 14) {
        if (exponent >= 0) {
            for (int i = 0; i <= exponent; ++i) out += i < n ? digits[i] : '0';
            if (n > exponent + 1) {
                out += separator;
                out.append(digits + exponent + 1, n - exponent - 1);
            }
        } else {
            out += '0';
            out += separator;
            out.append(-exponent - 1, '0');
            out.append(digits, n);
        }
        return;
    }
    out += digits[0];
    if (n > 1) {
        out += separator;
        out.append(digits + 1, n - 1);
    }
    out += 'E';
    char ebuf[8];
    auto er = std::to_chars(ebuf, ebuf + sizeof ebuf, exponent);
    out.append(ebuf, er.ptr);
}

std::string format_general(double v, char separator) {
    std::string s;
    append_general(s, v, separator);
    return s;
}

std::string piszfl(double li, std::int32_t ile, char separator) {
    return format_general(zaokr(li, ile), separator);
}

// whole_mark adds the separator to a whole result, so 12 at 2 decimals gives "12.".
void append_rounded(std::string& out, double l, std::int32_t do_ilu, char separator, bool whole_mark) {
    if (!std::isfinite(l)) return append_special(out, l);
    if (!fits_ten_thousandths(l, do_ilu)) {
        // Far beyond any machine: the general form of the rounded value (at most 22 characters).
        const double z = zaokr(l, do_ilu);
        append_general(out, z, separator);
        if (whole_mark && z == std::trunc(z)) out += separator;
        return;
    }
    const std::int64_t b = zaokr_10000(l, do_ilu);
    append_ten_thousandths(out, b, separator);
    if (whole_mark && b % 10000 == 0) out += separator;
}

namespace {

// Only spaces and tabs are trimmed.
std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

// The sign is taken apart and put back at the end. The text is rebuilt with '.' for from_chars,
// and only one separator is allowed, before any exponent. An exponent needs a digit before it and
// something after it, so "1e" and "1e+" fail. On any failure, value is left untouched, and
// out-of-range numbers fail too.
bool parse_decimal(std::string_view text, char separator, double& value) {
    text = trim_blanks(text);
    std::string s;
    s.reserve(text.size());
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    bool digits = false, seen_separator = false, seen_exponent = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            s += c;
        } else if (c == separator && !seen_separator && !seen_exponent) {
            seen_separator = true;
            s += '.';
        } else if ((c == 'e' || c == 'E') && digits && !seen_exponent) {
            seen_exponent = true;
            s += 'e';
            if (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) s += text[++i];
            if (i + 1 >= text.size()) return false;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    value = negative ? -v : v;
    return true;
}

// A '+' is removed because from_chars rejects it. Overflow, blanks alone or trailing text fail and
// leave value untouched.
bool parse_int(std::string_view text, std::int32_t& value) {
    text = trim_blanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    std::int32_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    value = v;
    return true;
}

// Commas and dots are both taken as the decimal mark, so "1,2.3" fails as having two separators.
// The message quotes the text as given.
double edit2real(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == ',') c = '.';
    double v = 0;
    if (!parse_decimal(s, '.', v))
        throw Error("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

}  // namespace velkaro
