// Reading and writing a cutter's shape and size as one short text.
#include "core/settings/cutter_choice.h"

#include <cmath>

#include "core/text/number_format.h"

namespace velkaro {

namespace {

// True only when the text parses with '.' as the decimal mark to a finite value above zero, so
// "0", "-3" and infinities are refused; the caller then returns nothing, so a value written before
// the refusal never leaves this file.
bool positive_number(std::string_view text, double& v) {
    return parse_decimal(text, '.', v) && std::isfinite(v) && v > 0;
}

}  // namespace

std::optional<CutterChoice> parse_cutter_choice(std::string_view text) {
    // Splits at the first colon: "v:60:6" gives name "v" and rest "60:6", and "ball:3" gives
    // "ball" and "3"; text without a colon is refused at once.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view name = text.substr(0, colon), rest = text.substr(colon + 1);
    CutterChoice c;
    if (name == "ball" || name == "flat") {
        c.shape = name == "ball" ? ToolShape::ball : ToolShape::flat;
        // Flat and ball carry only a diameter, so angle_deg keeps whatever a default CutterChoice
        // holds.
        if (!positive_number(rest, c.diameter)) return std::nullopt;
        return c;
    }
    if (name != "v") return std::nullopt;
    const std::size_t second = rest.find(':');
    if (second == std::string_view::npos) return std::nullopt;
    c.shape = ToolShape::v;
    // The angle is checked against both bounds before the diameter is read: "v:180:6" and "v:0:6"
    // are refused.
    if (!positive_number(rest.substr(0, second), c.angle_deg) || !(c.angle_deg < 180) ||
        !positive_number(rest.substr(second + 1), c.diameter))
        return std::nullopt;
    return c;
}

std::string cutter_choice_text(const CutterChoice& c) {
    const std::string diameter = format_general(c.diameter, '.');
    switch (c.shape) {
        case ToolShape::ball:
            return "ball:" + diameter;
        case ToolShape::v:
            return "v:" + format_general(c.angle_deg, '.') + ":" + diameter;
        // Shape none falls through to the "flat:" text, so a none cutter is read back as flat.
        case ToolShape::none:
        case ToolShape::flat:
            break;
    }
    return "flat:" + diameter;
}

}  // namespace velkaro
