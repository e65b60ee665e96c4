// Turning the bytes of a text file into UTF-8 lines: byte-order marks, Windows-1250, line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

/// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool poprawny_utf8(std::string_view bytes);

/// Windows-1250 bytes as UTF-8 (the five unassigned bytes become the C1 controls of that value).
std::string cp1250_na_utf8(std::string_view bytes);

/// The text of a file as UTF-8: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark is honoured and
/// dropped; otherwise valid UTF-8 stays as it is and anything else is read as Windows-1250.
/// Broken UTF-16 (an odd last byte, a lone surrogate) becomes U+FFFD; never throws.
std::string tekst_na_utf8(std::string_view bytes);

/// Splits text at CR LF, LF or CR. A line end at the very end starts no further line, so
/// "a\r\nb\r\n" and "a\nb" both give {"a", "b"} and "" gives no line.
std::vector<std::string> podziel_linie(std::string_view text);

}  // namespace velkaro
