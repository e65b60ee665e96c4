// The roughing keys of the "velkaro" section: accepted and refused texts, the text written back,
// and a settings file that keeps none of them while they hold their defaults.
#include "core/settings/rough_keys.h"

#include <gtest/gtest.h>

#include "core/settings/settings_file.h"
#include "core/settings/velkaro_keys.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

// Key names match in any case ("ROUGH_TOOL"), and blanks around the value are dropped. Decimals
// follow the given separator. A stepover may be a length or a percentage, and a percentage is
// written back with its '%'. Every accepted row must differ from the default.
TEST(RoughKeys, AcceptedTextsSetTheParameterAndReadBack) {
    struct Case {
        const char* key;
        const char* text;
        char separator;
        const char* written;
    };
    const Case cases[] = {
        {"rough_tool", "ball:3", '.', "ball:3"}, {"ROUGH_TOOL", " flat:8 ", '.', "flat:8"},
        {"rough_stepdown", "1,5", ',', "1,5"},   {"rough_stepover", "2.5", '.', "2.5"},
        {"rough_stepover", "55%", '.', "55%"},   {"rough_leave", "0", '.', "0"},
        {"rough_feed", "1500", '.', "1500"},     {"rough_plunge", "100000", '.', "100000"},
    };
    for (const Case& c : cases) {
        JobParams p;
        set_velkaro_key(p, c.key, c.text, c.separator);
        EXPECT_EQ(velkaro_key_text(p, c.key, c.separator), c.written) << c.key << " " << c.text;
        EXPECT_FALSE(velkaro_key_default(p, c.key)) << c.key << " " << c.text;
    }
    // rough_stepover_percent follows the latest text: "2.5" clears it and "40%" sets it. Unlike
    // "55%", "40%" counts as the default stepover.
    JobParams p;
    set_velkaro_key(p, "rough_stepover", "2.5", '.');
    EXPECT_FALSE(p.rough_stepover_percent);
    set_velkaro_key(p, "rough_stepover", "40%", '.');
    EXPECT_TRUE(p.rough_stepover_percent);
    EXPECT_TRUE(velkaro_key_default(p, "rough_stepover"));
}

// Every refusal must raise Error naming the key, repeating the text and giving the accepted range.
// A v cutter, a zero diameter and a bare name are refused. A diameter stops at 50 mm. A stepover
// stops at 50 as a length and at 100 as a percentage, and "0%" and a bare "%" are refused. Feeds
// must be whole numbers from 1 to 100000.
TEST(RoughKeys, RefusedTextsNameTheKeyAndTheRangeAndChangeNothing) {
    struct Case {
        const char* key;
        const char* text;
        const char* range;
    };
    const Case cases[] = {
        {"rough_tool", "v:60:6", "flat:D or ball:D"},
        {"rough_tool", "flat:0", "flat:D or ball:D"},
        {"rough_tool", "flat:60", "at most 50 mm"},
        {"rough_tool", "drill", "flat:D or ball:D"},
        {"rough_stepdown", "0", "above 0"},
        {"rough_stepdown", "-1", "above 0"},
        {"rough_stepover", "0%", "P%"},
        {"rough_stepover", "120%", "at most 100"},
        {"rough_stepover", "60", "at most 50"},
        {"rough_stepover", "%", "P%"},
        {"rough_leave", "-0.1", "0 to 10 mm"},
        {"rough_leave", "nan", "0 to 10 mm"},
        {"rough_feed", "0", "1 to 100000"},
        {"rough_feed", "12.5", "1 to 100000"},
        {"rough_plunge", "200000", "1 to 100000"},
    };
    for (const Case& c : cases) {
        JobParams p;
        try {
            set_velkaro_key(p, c.key, c.text, '.');
            ADD_FAILURE() << c.key << " accepted " << c.text;
        } catch (const Error& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.key), std::string::npos) << m;
            EXPECT_NE(m.find(c.text), std::string::npos) << m;
            EXPECT_NE(m.find(c.range), std::string::npos) << m;
        }
        // Whatever was thrown, the key stays at its default, so a refusal changes nothing.
        EXPECT_TRUE(velkaro_key_default(p, c.key)) << c.key << " " << c.text;
    }
}

// tekst_ustawien with an empty starting text writes no "rough_" key while they all hold their
// defaults. Changing rough_leave writes "rough_leave=0.5" with the '.' separator, and rough_tool
// still stays out.
TEST(RoughKeys, SettingsFileKeepsOnlyChangedRoughingKeys) {
    Job job;
    job.regional.decimal_separator = '.';
    const std::string plain = tekst_ustawien(job, "");
    EXPECT_EQ(plain.find("rough_"), std::string::npos);
    job.params.rough_leave = 0.5;
    const std::string changed = tekst_ustawien(job, "");
    EXPECT_NE(changed.find("rough_leave=0.5"), std::string::npos);
    EXPECT_EQ(changed.find("rough_tool"), std::string::npos);
}

}  // namespace
}  // namespace velkaro
