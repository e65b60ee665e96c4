// Reading and writing the roughing's keys, with their ranges and messages.
#include "core/settings/rough_keys.h"

#include <cmath>

#include "core/settings/cutter_choice.h"
#include "core/text/ascii.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

// The enumerators follow the order of kRoughKeys, so an index from rough_key_index selects the
// same key in every switch below and in refuse's message. Reordering one list without the other
// pairs keys with the wrong fields.
enum Index { tool, stepdown, stepover, leave, feed, plunge };

// The message quotes the key's name, the text exactly as given and the range, e.g. key
// "rough_leave": '12' is not a valid stock to leave (0 to 10 mm). Each caller throws before it
// assigns anything, which is why a refused text leaves the setting unchanged.
[[noreturn]] void refuse(int index, std::string_view text, const char* what) {
    throw Error("key \"" + std::string(kRoughKeys[static_cast<std::size_t>(index)]) + "\": '" +
                std::string(text) + "' is not a valid " + what);
}

// Strips only spaces and tabs from both ends; any other blank character stays and is left to the
// parser.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The number `number` (part of `text`, which the message quotes) within its range.
double length(int index, std::string_view text, std::string_view number, char separator, double low,
              bool low_included, double high, const char* what) {
    double v = 0;
    // The range tests are written as negated comparisons, so a NaN, which fails every comparison,
    // is refused as well. low_included picks >= or >: the layer depth refuses 0, the stock to
    // leave accepts it. Example: "0,5" with separator ',' gives 0.5, which lies inside (0, 50] and
    // is returned.
    if (!parse_decimal(number, separator, v) || !(low_included ? v >= low : v > low) || !(v <= high))
        refuse(index, text, what);
    return v;
}

std::int32_t rate(int index, std::string_view text, const char* what) {
    std::int32_t v = 0;
    // Whole numbers from 1 to 100000 inclusive; "0" and "100001" are both refused. The text is not
    // trimmed here, so any blanks around it are handled by parse_int or nowhere.
    if (!parse_int(text, v) || v < 1 || v > 100000) refuse(index, text, what);
    return v;
}

}  // namespace

// A linear search using same_name's comparison; the first match wins, and an unknown key gives -1.
int rough_key_index(std::string_view key) {
    for (std::size_t i = 0; i < kRoughKeys.size(); ++i)
        if (same_name(key, kRoughKeys[i])) return static_cast<int>(i);
    return -1;
}

void set_rough_key(JobParams& p, int index, std::string_view text, char separator) {
    switch (index) {
        case tool: {
            // The trimmed text is parsed, but the message quotes the untrimmed text. Only the flat
            // and ball shapes pass, and the diameter's upper bound of 50 is checked here in
            // negated form.
            const std::optional<CutterChoice> c = parse_cutter_choice(trimmed(text));
            if (!c || (c->shape != ToolShape::flat && c->shape != ToolShape::ball) || !(c->diameter <= 50))
                refuse(index, text, "roughing cutter (flat:D or ball:D, D above 0 and at most 50 mm)");
            p.rough_tool = *c;
            return;
        }
        case stepdown:
            p.rough_stepdown =
                length(index, text, text, separator, 0, false, 50, "layer depth (above 0, at most 50 mm)");
            return;
        case stepover: {
            const std::string_view t = trimmed(text);
            // A trailing '%' selects percent mode: "40%" stores 40 with the flag set and allows up
            // to 100, while "4" stores a length of up to 50 mm. The flag is set only after length
            // returns, so a refused text leaves both the value and the flag as they were.
            if (!t.empty() && t.back() == '%') {
                p.rough_stepover =
                    length(index, text, t.substr(0, t.size() - 1), separator, 0, false, 100,
                           "stepover (P% above 0 and at most 100, or mm above 0 and at most 50)");
                p.rough_stepover_percent = true;
            } else {
                p.rough_stepover =
                    length(index, text, t, separator, 0, false, 50,
                           "stepover (P% above 0 and at most 100, or mm above 0 and at most 50)");
                p.rough_stepover_percent = false;
            }
            return;
        }
        case leave:
            // low_included is true here, so 0 mm is a valid stock to leave.
            p.rough_leave = length(index, text, text, separator, 0, true, 10, "stock to leave (0 to 10 mm)");
            return;
        case feed:
            p.rough_feed = rate(index, text, "roughing feed (1 to 100000 mm/min)");
            return;
        case plunge:
            p.rough_plunge = rate(index, text, "plunge feed (1 to 100000 mm/min)");
            return;
        default:
            break;
    }
    // Reached for any index outside 0..5, including the -1 that rough_key_index returns for an
    // unknown key.
    throw Error("unknown roughing key");
}

std::string rough_key_text(const JobParams& p, int index, char separator) {
    switch (index) {
        case tool:
            return cutter_choice_text(p.rough_tool);
        case stepdown:
            return format_general(p.rough_stepdown, separator);
        case stepover:
            // The '%' is written back so that the stored text goes through set_rough_key's percent
            // branch again when it is read.
            return format_general(p.rough_stepover, separator) + (p.rough_stepover_percent ? "%" : "");
        case leave:
            return format_general(p.rough_leave, separator);
        case feed:
            return std::to_string(p.rough_feed);
        case plunge:
            return std::to_string(p.rough_plunge);
        default:
            break;
    }
    throw Error("unknown roughing key");
}

bool rough_key_default(const JobParams& p, int index) {
    // The defaults come from a default-constructed JobParams. The stepover counts as default only
    // when both the value and the percent flag match, so 40 mm and 40% differ.
    const JobParams d;
    switch (index) {
        case tool:
            return p.rough_tool == d.rough_tool;
        case stepdown:
            return p.rough_stepdown == d.rough_stepdown;
        case stepover:
            return p.rough_stepover == d.rough_stepover &&
                   p.rough_stepover_percent == d.rough_stepover_percent;
        case leave:
            return p.rough_leave == d.rough_leave;
        case feed:
            return p.rough_feed == d.rough_feed;
        case plunge:
            return p.rough_plunge == d.rough_plunge;
        default:
            break;
    }
    throw Error("unknown roughing key");
}

}  // namespace velkaro
