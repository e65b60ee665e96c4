// Coordinate texts: r2c with the written decimal mark and the mark after whole numbers.
#include "core/relief/coord_text.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

struct R2cCase {
    double value;
    const char* dot_mark;
    const char* dot_plain;
    const char* comma_mark;
};

// r2c rounds to three decimals and writes the mark chosen by znakpozdzies, a point for the default
// and a comma for 1; by default it also adds the mark after whole numbers, and czykrpocalk false
// drops it.
TEST(R2c, Table) {
    // -0.0004 rounds to zero and is written without a minus sign.
    const R2cCase cases[] = {
        {0, "0.", "0", "0,"},
        {2, "2.", "2", "2,"},
        {-2, "-2.", "-2", "-2,"},
        {2.5, "2.5", "2.5", "2,5"},
        {1.2345, "1.235", "1.235", "1,235"},
        {-0.0004, "0.", "0", "0,"},
        {1000, "1000.", "1000", "1000,"},
        {-0.9960784, "-0.996", "-0.996", "-0,996"},
    };
    JobParams dot_mark, dot_plain, comma_mark;
    dot_plain.czykrpocalk = false;
    comma_mark.znakpozdzies = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(r2c(c.value, dot_mark), c.dot_mark) << c.value;
        EXPECT_EQ(r2c(c.value, dot_plain), c.dot_plain) << c.value;
        EXPECT_EQ(r2c(c.value, comma_mark), c.comma_mark) << c.value;
    }
    JobParams odd;
    odd.znakpozdzies = 2;
    // The mark setting 2 yields an empty text.
    EXPECT_EQ(r2c(1.5, odd), "");
}

TEST(R2c, ValuesBeyondIntegerRangeStayDefined) {
    JobParams params;
    // Values past the integer range keep the exponent form and the trailing mark.
    EXPECT_EQ(r2c(1e300, params), "1E300.");
    EXPECT_EQ(r2c(-123456789012.3456, params), "-123456789012.346");
    // Rounding leaves values too large for an integer unchanged.
    EXPECT_EQ(zaokr(1e20, 3), 1e20);
    EXPECT_EQ(Zaokraglenie(-1e19), -1e19);
}

}  // namespace
}  // namespace velkaro
