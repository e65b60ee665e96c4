// Small text helpers shared by the model-file readers: line splitting, trimming, upper case,
// and number texts with either decimal mark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velkaro {

/// Calls `on_line(std::string_view)` for every line of `bytes`; CR LF, LF and CR all end a line,
/// and a last line without an end is passed too. Stops early when `on_line` returns false.
template <typename OnLine>
void for_each_line(std::string_view bytes, OnLine on_line) {
    std::size_t start = 0;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r') continue;
        if (!on_line(bytes.substr(start, i - start))) return;
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) on_line(bytes.substr(start));
}

/// True for the blanks and control characters that trimming removes (codes 0 to 32).
inline bool is_blank_or_control(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

/// `text` without leading and trailing blanks and control characters.
inline std::string_view trim_view(std::string_view text) {
    while (!text.empty() && is_blank_or_control(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank_or_control(text.back())) text.remove_suffix(1);
    return text;
}

/// Upper-cases the ASCII letters of `text` in place; other bytes stay.
inline void upper_ascii(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

/// Parses `text` as an optional "-", digits and at most one decimal mark (`decimal_mark` or
/// `other_mark`), at least one digit, into a 4-byte float. False for anything else, and for
/// values beyond the float range.
bool parse_float_text(std::string_view text, char decimal_mark, char other_mark, float& value);

/// `v` rounded to `places` decimals with zaokr; floats too large to have decimals (|v| >= 2^23),
/// NaN and infinities are returned unchanged (zaokr itself only counts up to 2^63).
double zaokr_coord(float v, int places);

}  // namespace velkaro
