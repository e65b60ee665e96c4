// The cutters of the roughing and the finishing, as the gouge rule sees them.
#pragma once

#include "core/model/params.h"
#include "core/relief/tip_height.h"

namespace velkaro {

/// The cutter `c` names: its shape, half its diameter and its angle.
CutterForm cutter_form(const CutterChoice& c);

/// The finishing cutter: `finish_tool` when set, otherwise the relief's own cutter (`tool_shape`,
/// `srfreza`, `tool_angle`), a ball for `none`.
CutterChoice finish_cutter(const JobParams& p);

}  // namespace velkaro
