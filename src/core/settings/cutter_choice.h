// The text form of a cutter named by shape and size: "flat:6", "ball:3", "v:60:6".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/model/params.h"

namespace velkaro {

/// The cutter of `text`: "ball:D", "flat:D" or "v:ANGLE:D", D the diameter in mm above 0 and
/// ANGLE the included angle in degrees in (0, 180), numbers with a "." decimal mark. Nothing when
/// the text is not one of these or a number is out of range.
std::optional<CutterChoice> parse_cutter_choice(std::string_view text);

/// The text parse_cutter_choice reads back: "flat:6", "v:60:6" (numbers in the general form).
std::string cutter_choice_text(const CutterChoice& c);

}  // namespace velkaro
