// Number texts of the model-file readers: the short form takes a quicker way to the same float.
#include "core/formats/text_scan.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace velkaro {
namespace {

// The float of a number text the plain way: either mark made ".", then the library's correctly
// rounded conversion of the whole text.
bool reference_float(std::string text, char decimal_mark, char other_mark, float& value) {
    bool digits = false, mark = false;
    for (std::size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i) {
        char& c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if ((c == decimal_mark || c == other_mark) && !mark) {
            mark = true;
            c = '.';
        } else {
            return false;
        }
    }
    if (!digits) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

TEST(TextScan, FloatTextsGiveTheCorrectlyRoundedFloat) {
    std::vector<std::string> texts = {
        "0",     "-0",        "1",         "16777215",     "16777216",      "16777217", "0.1",
        "-0.1",  "1677721.5", "167772.15", "0,3",          "12.",           ".5",       "-",
        "",      "1.2.3",     "1,5.",      "0.0000000001", "0.00000000001", "800.1234", "-123.4567",
        "2.675", "0.30000001"};
    std::mt19937 rng(3);
    for (int n = 0; n < 300000; ++n) {
        char t[48];
        const auto digits = static_cast<int>(rng() % 11);
        std::snprintf(t, sizeof t, "%s%.*f", rng() % 3 == 0 ? "-" : "", digits,
                      std::ldexp(static_cast<double>(rng() % 100000000), -static_cast<int>(rng() % 30)));
        texts.push_back(t);
    }
    for (int n = 0; n < 100000; ++n) {  // malformed and odd texts too
        std::string t;
        const int length = 1 + static_cast<int>(rng() % 12);
        for (int k = 0; k < length; ++k) t += "0123456789.,-x"[rng() % 14];
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        float got = 7, want = 7;
        const bool ok = parse_float_text(t, '.', ',', got);
        if (t.empty()) {
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_EQ(ok, reference_float(t, '.', ',', want)) << t;
        if (ok) {
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t << ": " << got << " against " << want;
        }
    }
}

}  // namespace
}  // namespace velkaro
