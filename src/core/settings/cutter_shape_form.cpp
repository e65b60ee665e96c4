// The "Cutter shape" group of the settings window, as rules on the job parameters.
#include "core/settings/cutter_shape_form.h"

#include "core/settings/velkaro_keys.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

constexpr ToolShape kItems[kCutterShapeItems] = {ToolShape::none, ToolShape::flat, ToolShape::ball,
                                                 ToolShape::v};

}  // namespace

int cutter_shape_item(const JobParams& p) {
    for (int i = 0; i < kCutterShapeItems; ++i)
        if (kItems[i] == p.tool_shape) return i;
    return 0;
}

std::vector<StanKontrolki> cutter_shape_look(const JobParams& p) {
    // The diameter matters to a shaped cutter even when the rows are not sampled across it.
    const bool diameter = p.czyuwzgl_frez != 0 || p.tool_shape != ToolShape::none;
    const bool angle = p.tool_shape == ToolShape::v;
    return {{SettingsControl::Edit30, diameter, true, !diameter},
            {SettingsControl::EditToolAngle, angle, true, !angle}};
}

std::vector<StanKontrolki> choose_cutter_shape(JobParams& p, int index) {
    if (index >= 0 && index < kCutterShapeItems) p.tool_shape = kItems[index];
    return cutter_shape_look(p);
}

bool cutter_angle_entered(JobParams& p, UiPort& ui, std::string_view text, char separator) {
    try {
        set_velkaro_key(p, "tool_angle", text, separator);
        return true;
    } catch (const Error&) {
        ui.kom("The V cutter's angle must be a number above 0 and below 180 degrees");
        return false;
    }
}

std::string cutter_angle_text(const JobParams& p, char separator) {
    return format_general(p.tool_angle, separator);
}

}  // namespace velkaro
