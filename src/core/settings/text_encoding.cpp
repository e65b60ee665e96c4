// Byte-order marks, UTF-8 validation, Windows-1250 and UTF-16 to UTF-8, line splitting.
#include "core/settings/text_encoding.h"

#include <array>
#include <cstdint>

namespace velkaro {

namespace {

// Code points of the Windows-1250 bytes 0x80..0xFF.
constexpr std::array<std::uint16_t, 128> kCp1250 = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Picks 1 to 4 bytes by the code point's range; e.g. 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 |
// 0x29). Callers here never pass a surrogate, because utf16_na_utf8 replaces lone surrogates
// first.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads bytes in pairs, in the byte order given. A high surrogate followed by a low one forms one
// code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::string utf16_na_utf8(std::string_view bytes, bool big_endian) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(big_endian ? (a << 8 | b) : (b << 8 | a));
    };
    std::string out;
    // Only a size hint: each 2-byte unit yields at most 3 bytes, and a surrogate pair's 4 bytes
    // yield 4.
    out.reserve(bytes.size() * 3 / 2);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t u = unit(i);
        // i + 3 < size ensures both bytes of the next unit exist before it is read.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                // Together with the loop's step this skips both units of the pair.
                i += 2;
                continue;
            }
        }
        // A lone surrogate, high or low, becomes U+FFFD instead of invalid UTF-8.
        append_utf8(out, u >= 0xD800 && u < 0xE000 ? kReplacement : u);
    }
    // An odd trailing byte cannot form a unit and becomes one U+FFFD.
    if (i < bytes.size()) append_utf8(out, kReplacement);
    return out;
}

bool starts_with(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Checks each lead byte, its continuation bytes, overlong forms (cp < min), the 0x10FFFF limit and
// surrogates. E.g. C0 80 decodes to 0, which is below 0x80 and refused.
bool poprawny_utf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp, min;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // Too few bytes left for the continuations, e.g. a lone E2 at the end.
        if (n - i <= static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = cp << 6 | (t & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return false;
        i += extra + 1;
    }
    return true;
}

std::string cp1250_na_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // ASCII bytes pass unchanged; each byte of 0x80 or above is looked up at c - 0x80.
        append_utf8(out, c < 0x80 ? c : kCp1250[c - 0x80]);
    }
    return out;
}

namespace {

// After a UTF-8 mark the rest must still be valid UTF-8, or it is taken as Windows-1250. Both
// UTF-16 marks select a byte order. Without a mark, valid UTF-8, including pure ASCII, is kept as
// it is.
std::string decode_after_mark(std::string_view bytes) {
    if (starts_with(bytes, "\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        return poprawny_utf8(bytes) ? std::string(bytes) : cp1250_na_utf8(bytes);
    }
    if (starts_with(bytes, "\xFF\xFE")) return utf16_na_utf8(bytes.substr(2), false);
    if (starts_with(bytes, "\xFE\xFF")) return utf16_na_utf8(bytes.substr(2), true);
    return poprawny_utf8(bytes) ? std::string(bytes) : cp1250_na_utf8(bytes);
}

}  // namespace

std::string tekst_na_utf8(std::string_view bytes) {
    // Byte-order marks repeated after the first are marks too: kept, they would turn into the
    // mark of the file written next and vanish on the following read.
    std::string text = decode_after_mark(bytes);
    std::size_t marks = 0;
    while (text.compare(marks, 3, "\xEF\xBB\xBF") == 0) marks += 3;
    return marks == 0 ? text : text.substr(marks);
}

// "\r\n", a lone "\r" and a lone "\n" each end a line: "a\r\nb\rc\n" gives "a", "b" and "c". A
// final line end adds no empty line, but "\n\n" gives two empty lines.
std::vector<std::string> podziel_linie(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace velkaro
