// Rounding and number texts: the arithmetic traps that decide written coordinates.
#include "core/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/text/error.h"

namespace velkaro {
namespace {

// Truncating the long double quotient gives 14 rather than the expected 15, so a step count
// derived this way can come out one short.
TEST(Arithmetic, ExtendedPrecisionTruncation) {
    // 0.2 is stored slightly above 0.2, so 3 / 0.2 in extended precision is just below 15.
    EXPECT_EQ(std::trunc(3 / static_cast<long double>(0.2)), 14);
}

// The expectations show potega giving 1 for a zero exponent and also for a negative one such as
// -2, not a fraction.
TEST(Potega, RepeatedMultiplication) {
    EXPECT_EQ(potega(10, 3), 1000.0);
    EXPECT_EQ(potega(10, 0), 1.0);
    EXPECT_EQ(potega(10, -2), 1.0);
    EXPECT_EQ(potega(2, 10), 1024.0);
}

// 0.49999999999999994 is the largest double below one half; a plain double sum with 0.5 would
// reach 1.0, so the expected 0 rules that way of rounding out.
TEST(Zaokraglenie, HalvesAwayFromZero) {
    EXPECT_EQ(Zaokraglenie(2.5), 3.0);
    EXPECT_EQ(Zaokraglenie(-2.5), -3.0);
    EXPECT_EQ(Zaokraglenie(2.4999), 2.0);
    EXPECT_EQ(Zaokraglenie(0.49999999999999994), 0.0);  // extended addition does not round up
}

// One row: a value, the number of decimal places to round it to, and the exact double expected
// back.
struct ZaokrCase {
    double value;
    int decimals;
    double expected;
};

// The rows expect 0.00005 at five places to give 0 but 0.00015 to give 0.0002, 2.675 at three
// places to stay 2.675, and -2.5 at none to give -3.
TEST(Zaokr, Table) {
    const ZaokrCase cases[] = {
        {1.2345, 3, 1.235},       {0.0005, 3, 0.001},      {-0.0004, 3, 0},
        {-1.5, 3, -1.5},          {12.3456789, 3, 12.346}, {12.3456789, 4, 12.3457},
        {12.3456789, 5, 12.3457}, {2.675, 3, 2.675},       {0.00005, 5, 0.0},  // 5 -> half to even 0
        {0.00015, 5, 0.0002},     {-2.5, 0, -3},           {1e6 + 0.12345, 4, 1000000.1235},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zaokr(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
    // -0.0004 rounds to zero at three places, and the zero must carry no sign bit.
    EXPECT_FALSE(std::signbit(zaokr(-0.0004, 3)));
}

struct GeneralCase {
    double value;
    const char* dot;
};

TEST(GeneralForm, Table) {
    const GeneralCase cases[] = {
        {0, "0"},
        {0.2, "0.2"},
        {-2, "-2"},
        {3, "3"},
        {25.4f, "25.3999996185303"},
        {0.1f, "0.100000001490116"},
        {1e20, "1E20"},
        {1.5e-7, "1.5E-7"},
        {0.00001, "0.00001"},
        {0.000009, "9E-6"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {999999999999999.9, "1E15"},
        {1.0 / 3, "0.333333333333333"},
        {-12.3456, "-12.3456"},
        {100000, "100000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_general(c.value, '.'), c.dot) << c.value;
        // The comma text is the dot text with every dot swapped, so the separator is the only
        // difference expected.
        std::string comma = c.dot;
        for (char& ch : comma)
            if (ch == '.') ch = ',';
        EXPECT_EQ(format_general(c.value, ','), comma) << c.value;
    }
}

// edit2real takes either decimal mark, trims spaces and reads exponents; bad or empty text throws
// Error naming the quoted input.
TEST(Edit2real, AcceptsBothMarks) {
    EXPECT_EQ(edit2real("1,25"), 1.25);
    EXPECT_EQ(edit2real("1.25"), 1.25);
    EXPECT_EQ(edit2real(" -3 "), -3);
    EXPECT_EQ(edit2real("2e3"), 2000);
    try {
        edit2real("abc");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
    EXPECT_THROW(edit2real(""), Error);
    EXPECT_THROW(edit2real("1.2.3"), Error);
}

// parse_decimal reports failure through its return value instead of throwing, and accepts only the
// separator it is given.
TEST(ParseDecimal, OnlyTheGivenSeparator) {
    double v = 0;
    EXPECT_TRUE(parse_decimal("3.96", '.', v));
    EXPECT_EQ(v, 3.96);
    EXPECT_FALSE(parse_decimal("3,96", '.', v));
    EXPECT_TRUE(parse_decimal("3,96", ',', v));
    EXPECT_EQ(v, 3.96);
    EXPECT_FALSE(parse_decimal("-", '.', v));
    EXPECT_FALSE(parse_decimal("1e", '.', v));
    std::int32_t i = 0;
    EXPECT_TRUE(parse_int(" 42", i));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(parse_int("4.2", i));
    // 99999999999 lies beyond the 32-bit range, so parse_int refuses it.
    EXPECT_FALSE(parse_int("99999999999", i));
}

}  // namespace
}  // namespace velkaro
