// The finishing keys: what each accepts, what it refuses with which message, and that a value
// read back from its own text is the same setting.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/velkaro_keys.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

// For each key, the accepted text is set with ',' as separator and must no longer count as the
// default. Its written-back text is then set on a fresh JobParams and must write out the same
// again, so the stored form is a fixed point. Surrounding blanks are dropped (" flat:3 " becomes
// "flat:3") and a pattern is written in lower case ("Columns" becomes "columns").
TEST(FinishKeys, AcceptedValuesReadBackFromTheirOwnText) {
    struct Case {
        const char* key;
        const char* text;
        const char* stored;  // the text written back
    };
    const Case cases[] = {
        {"finish_tool", "v:60:6", "v:60:6"},
        {"finish_tool", "ball:1.5", "ball:1.5"},
        {"finish_tool", " flat:3 ", "flat:3"},
        {"finish_scallop", "0,05", "0,05"},
        {"finish_scallop", "5", "5"},
        {"finish_stepover", "0,7", "0,7"},
        {"finish_pattern", "Columns", "columns"},
        {"finish_pattern", "both", "both"},
        {"finish_skip_top", "1", "1"},
        {"finish_feed", "1500", "1500"},
        {"finish_tolerance", "0,01", "0,01"},
    };
    for (const Case& c : cases) {
        JobParams p;
        set_velkaro_key(p, c.key, c.text, ',');
        EXPECT_FALSE(velkaro_key_default(p, c.key)) << c.key << "=" << c.text;
        const std::string stored = velkaro_key_text(p, c.key, ',');
        EXPECT_EQ(stored, c.stored);
        // A second JobParams starts from its own defaults, so only the stored text can make it
        // match.
        JobParams back;
        set_velkaro_key(back, c.key, stored, ',');
        EXPECT_EQ(velkaro_key_text(back, c.key, ','), stored);
    }
}

// In a fresh JobParams every "finish_" key in kVelkaroKeys is at its default, so none of them
// would be written out.
TEST(FinishKeys, DefaultsAreNotStoredAndAnEmptyToolMeansTheRelief) {
    JobParams p;
    for (std::string_view key : kVelkaroKeys) {
        if (key.starts_with("finish_")) {
            EXPECT_TRUE(velkaro_key_default(p, key)) << key;
        }
    }
    // Setting "ball:6" sets finish_tool_set. An empty text then clears it and puts the key back at
    // its default.
    set_velkaro_key(p, "finish_tool", "ball:6", '.');
    EXPECT_TRUE(p.finish_tool_set);
    set_velkaro_key(p, "finish_tool", "", '.');
    EXPECT_FALSE(p.finish_tool_set);
    EXPECT_TRUE(velkaro_key_default(p, "finish_tool"));
}

// Each refused text must raise Error, and its what() must contain the given part. The first row
// shows the whole form: the key name in double quotes, then the text in single quotes. "nan" is
// refused as a scallop height. A feed must be whole ("12.5" is refused) and is refused above a
// limit ("100001").
TEST(FinishKeys, RefusedValuesNameTheKeyAndTheRange) {
    struct Case {
        const char* key;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"finish_tool", "cone:3", "key \"finish_tool\": 'cone:3' is not a valid cutter"},
        {"finish_tool", "ball:0", "is not a valid cutter"},
        {"finish_scallop", "0", "is not a valid scallop height (0.001 to 5 mm)"},
        {"finish_scallop", "nan", "is not a valid scallop height"},
        {"finish_stepover", "-1", "is not a valid stepover (0 for the scallop's, or up to 100 mm)"},
        {"finish_pattern", "spiral", "'spiral' is not a valid pattern (rows, columns or both)"},
        {"finish_skip_top", "yes", "is not a valid switch (1 or 0)"},
        {"finish_feed", "12.5", "is not a valid feed"},
        {"finish_feed", "100001", "is not a valid feed"},
        {"finish_tolerance", "2", "is not a valid tolerance (0 to 1 mm)"},
    };
    for (const Case& c : cases) {
        JobParams p;
        try {
            set_velkaro_key(p, c.key, c.text, '.');
            // Reaching this line means no Error was thrown, which counts as a failure.
            ADD_FAILURE() << c.key << "=" << c.text << " was accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Whether or not an Error came, the key must still be at its default, so a refused value
        // leaves p unchanged.
        EXPECT_TRUE(velkaro_key_default(p, c.key)) << "a refused value leaves " << c.key << " as it was";
    }
}

}  // namespace
}  // namespace velkaro
