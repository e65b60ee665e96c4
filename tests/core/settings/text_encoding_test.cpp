// Byte-order marks, UTF-8 validation, Windows-1250 and line splitting.
#include "core/settings/text_encoding.h"

#include <gtest/gtest.h>

#include <random>

namespace velkaro {
namespace {

// tekst_na_utf8 strips byte-order marks, even repeated ones, and decodes UTF-16 in both byte
// orders, including surrogate pairs. A lone surrogate or a trailing odd byte becomes the
// three-byte sequence shown. Bytes that fail UTF-8 validation (overlong, encoded surrogate, cut
// off) are decoded byte by byte as Windows-1250 instead.
TEST(TextEncoding, DecodesEachKindOfFile) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"plain ASCII", "G21\r\nG90", "G21\r\nG90"},
        {"UTF-8 without mark", "\xC5\xBC\xC3\xB3\xC5\x82w", "żółw"},
        {"UTF-8 with mark", "\xEF\xBB\xBF\xC5\xBC", "ż"},
        {"Windows-1250", "\xBF\xF3\xB3w \x8C\x9C\xA5\xB9", "żółw ŚśĄą"},
        {"UTF-16 LE", std::string("\xFF\xFE\x7C\x01G\0", 6), "żG"},
        {"UTF-16 LE with its mark twice", std::string("\xFF\xFE\xFF\xFEG\0", 6), "G"},
        {"UTF-8 with its mark three times", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBFG", "G"},
        {"UTF-16 BE", std::string("\xFE\xFF\x01\x7C\0G", 6), "żG"},
        {"UTF-16 LE pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        {"UTF-16 lone surrogate",
         std::string("\xFF\xFE\x3D\xD8"
                     "a\0",
                     6),
         "\xEF\xBF\xBD"
         "a"},
        {"UTF-16 odd byte",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         "a\xEF\xBF\xBD"},
        {"overlong UTF-8 is not UTF-8", "\xC0\xAF", "\xC5\x94\xC5\xBB"},
        {"surrogate in UTF-8 is not UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"cut UTF-8 sequence is not UTF-8", "a\xC5", "a\xC4\xB9"},
    };
    for (const Case& c : cases) EXPECT_EQ(tekst_na_utf8(c.bytes), c.utf8) << c.name;
}

// Bytes that Windows-1250 leaves unassigned become the C1 control character with the same number,
// written as two UTF-8 bytes.
TEST(TextEncoding, Windows1250UnassignedBytesStayControls) {
    EXPECT_EQ(cp1250_na_utf8("\x81\x98"), "\xC2\x81\xC2\x98");
    EXPECT_EQ(cp1250_na_utf8("\x80\xFF"), "\xE2\x82\xAC\xCB\x99");
}

// CRLF, LF and CR each end a line, and a final line end adds no empty line. So "a\n\r\n" gives "a"
// and "", and CR CR gives an empty line between its neighbours.
TEST(TextEncoding, SplitsAtEveryKindOfLineEnd) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\r\rb", {"a", "", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(podziel_linie(c.text), c.lines) << c.text;
}

// The seed is fixed, so the 3000 rounds are repeatable. A third of the inputs get the
// little-endian mark and a third the big-endian mark, so both UTF-16 paths meet odd lengths and
// stray surrogates, and every output must pass poprawny_utf8.
TEST(TextEncoding, AnyBytesBecomeValidUtf8) {
    std::mt19937 rng(1250);
    for (int round = 0; round < 3000; ++round) {
        // Taking rng() % 16 gives lengths from 0 to 15 bytes, the empty input included.
        std::string bytes(rng() % 16, ' ');
        for (char& c : bytes) c = static_cast<char>(rng());
        if (round % 3 == 1) bytes.insert(0, "\xFF\xFE");
        if (round % 3 == 2) bytes.insert(0, "\xFE\xFF");
        EXPECT_TRUE(poprawny_utf8(tekst_na_utf8(bytes))) << round;
    }
}

}  // namespace
}  // namespace velkaro
