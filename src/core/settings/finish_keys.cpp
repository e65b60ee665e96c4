// Reading and writing the finishing keys, each with its range and message.
#include "core/settings/finish_keys.h"

#include <cmath>

#include "core/settings/cutter_choice.h"
#include "core/text/ascii.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

// The enumerators follow kFinishKeys index by index, because find casts the matching index
// straight to Finish. Adding a key needs both lists changed in step, with unknown kept after the
// last key.
enum class Finish { tool, feed, scallop, stepover, pattern, skip_top, tolerance, unknown };

// Linear search over kFinishKeys. For example, "finish_pattern" matches index 4 and gives
// Finish::pattern, and a name matching nothing gives unknown.
Finish find(std::string_view key) {
    for (std::size_t i = 0; i < kFinishKeys.size(); ++i)
        if (same_name(key, kFinishKeys[i])) return static_cast<Finish>(i);
    return Finish::unknown;
}

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// Builds a message such as: key "finish_scallop": '9' is not a valid scallop height (0.001 to 5
// mm). It always throws, so a case that calls it never reaches its assignment.
[[noreturn]] void refuse(Finish k, std::string_view text, const char* what) {
    throw Error("key \"" + std::string(kFinishKeys[static_cast<std::size_t>(k)]) + "\": '" +
                std::string(text) + "' is not a valid " + what);
}

// Both bounds are inclusive. The negated test also refuses NaN, since every comparison with NaN is
// false.
double number(Finish k, std::string_view text, char separator, double low, double high, const char* what) {
    double v = 0;
    if (!parse_decimal(text, separator, v) || !(v >= low && v <= high)) refuse(k, text, what);
    return v;
}

// This order is the order in which set_finish_key tries the pattern names.
constexpr std::array<FinishPattern, 3> kPatterns = {FinishPattern::rows, FinishPattern::columns,
                                                    FinishPattern::both};

}  // namespace

// The rows name sits outside the switch, so any value not listed there also yields "rows".
std::string_view finish_pattern_name(FinishPattern pattern) {
    switch (pattern) {
        case FinishPattern::columns:
            return "columns";
        case FinishPattern::both:
            return "both";
        case FinishPattern::rows:
            break;
    }
    return "rows";
}

bool finish_key_known(std::string_view key) {
    return find(key) != Finish::unknown;
}

void set_finish_key(JobParams& p, std::string_view key, std::string_view text, char separator) {
    const Finish k = find(key);
    switch (k) {
        case Finish::tool: {
            const std::string_view t = trimmed(text);
            // Blank or tab-only text only clears the flag. finish_tool keeps its old cutter, and
            // finish_key_text writes the key back as empty.
            if (t.empty()) {
                p.finish_tool_set = false;
                return;
            }
            const std::optional<CutterChoice> c = parse_cutter_choice(t);
            // The untrimmed text goes into the message, so it shows exactly what was typed.
            if (!c)
                refuse(
                    k, text,
                    "cutter (empty for the relief's cutter, ball:D, flat:D or v:ANGLE:D in mm and degrees)");
            p.finish_tool = *c;
            p.finish_tool_set = true;
            return;
        }
        case Finish::feed: {
            // The range test runs before the whole-number test. "12.5" passes the range but is
            // refused by the floor test, while "12.0" is stored as 12. The range also keeps the
            // value within std::int32_t.
            const double v = number(k, text, separator, 0, 100000,
                                    "feed (a whole number of mm/min from 0 to 100000; 0: the relief's feed)");
            if (v != std::floor(v))
                refuse(k, text, "feed (a whole number of mm/min from 0 to 100000; 0: the relief's feed)");
            p.finish_feed = static_cast<std::int32_t>(v);
            return;
        }
        case Finish::scallop:
            p.finish_scallop = number(k, text, separator, 0.001, 5, "scallop height (0.001 to 5 mm)");
            return;
        case Finish::stepover:
            p.finish_stepover =
                number(k, text, separator, 0, 100, "stepover (0 for the scallop's, or up to 100 mm)");
            return;
        case Finish::pattern: {
            // The text is trimmed before comparing, so blanks around the pattern name are
            // accepted.
            const std::string_view t = trimmed(text);
            for (FinishPattern pattern : kPatterns)
                if (same_name(t, finish_pattern_name(pattern))) {
                    p.finish_pattern = pattern;
                    return;
                }
            // refuse does not return, so control never falls into the skip_top case.
            refuse(k, text, "pattern (rows, columns or both)");
        }
        case Finish::skip_top:
            // The switch is compared untrimmed and exactly, so " 1" or "true" are refused.
            if (text != "0" && text != "1") refuse(k, text, "switch (1 or 0)");
            p.finish_skip_top = text == "1";
            return;
        case Finish::tolerance:
            p.finish_tolerance = number(k, text, separator, 0, 1, "tolerance (0 to 1 mm)");
            return;
        case Finish::unknown:
            break;
    }
    // Reached only for Finish::unknown, because every known case returns or throws.
    throw Error("unknown settings key \"" + std::string(key) + "\"");
}

std::string finish_key_text(const JobParams& p, std::string_view key, char separator) {
    switch (find(key)) {
        case Finish::tool:
            // An unset cutter is written as an empty value, which set_finish_key reads back as
            // unset.
            return p.finish_tool_set ? cutter_choice_text(p.finish_tool) : std::string();
        case Finish::feed:
            // The feed is stored as an integer, so it is written without the separator.
            return std::to_string(p.finish_feed);
        case Finish::scallop:
            return format_general(p.finish_scallop, separator);
        case Finish::stepover:
            return format_general(p.finish_stepover, separator);
        case Finish::pattern:
            return std::string(finish_pattern_name(p.finish_pattern));
        case Finish::skip_top:
            return p.finish_skip_top ? "1" : "0";
        case Finish::tolerance:
            return format_general(p.finish_tolerance, separator);
        case Finish::unknown:
            break;
    }
    throw Error("unknown settings key \"" + std::string(key) + "\"");
}

bool finish_key_default(const JobParams& p, std::string_view key) {
    // The defaults come from a freshly constructed JobParams, and the comparisons are exact. A
    // number read back from text counts as default only if it parses to the same double.
    const JobParams d;
    switch (find(key)) {
        case Finish::tool:
            // Only the set flag is compared, not the cutter it holds.
            return p.finish_tool_set == d.finish_tool_set;
        case Finish::feed:
            return p.finish_feed == d.finish_feed;
        case Finish::scallop:
            return p.finish_scallop == d.finish_scallop;
        case Finish::stepover:
            return p.finish_stepover == d.finish_stepover;
        case Finish::pattern:
            return p.finish_pattern == d.finish_pattern;
        case Finish::skip_top:
            return p.finish_skip_top == d.finish_skip_top;
        case Finish::tolerance:
            return p.finish_tolerance == d.finish_tolerance;
        case Finish::unknown:
            break;
    }
    throw Error("unknown settings key \"" + std::string(key) + "\"");
}

}  // namespace velkaro
