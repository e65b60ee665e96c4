// The settings window's "Cutter shape" group: the shape items, the V cutter's angle field, and
// which controls they enable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/params.h"
#include "core/model/ui_port.h"
#include "core/settings/settings_form.h"

namespace velkaro {

/// The group's radio items, in order: none, flat, ball, V.
inline constexpr int kCutterShapeItems = 4;

/// The item the group shows for the job's cutter shape.
int cutter_shape_item(const JobParams& p);

/// Clicking item `index` (0 none, 1 flat, 2 ball, 3 V; others change nothing): the cutter shape
/// takes it. Returns how the controls that depend on it look: the cutter diameter `Edit30` is
/// enabled while a shape is chosen or the cutter diameter is taken into account, and the angle
/// field `EditToolAngle` while the V cutter is chosen.
std::vector<StanKontrolki> choose_cutter_shape(JobParams& p, int index);

/// The look of the controls that depend on the shape and on `cb_usf`, for the current parameters.
std::vector<StanKontrolki> cutter_shape_look(const JobParams& p);

/// Typing in or leaving the angle field: a number with `separator` above 0 and below 180 is
/// stored and true returned; otherwise the angle keeps its value, the status line says
/// "The V cutter's angle must be a number above 0 and below 180 degrees" and false is returned.
bool cutter_angle_entered(JobParams& p, UiPort& ui, std::string_view text, char separator);

/// The text the angle field shows: the angle in the general form with `separator`.
std::string cutter_angle_text(const JobParams& p, char separator);

}  // namespace velkaro
