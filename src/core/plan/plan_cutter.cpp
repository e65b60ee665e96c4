// The roughing and finishing cutters taken from the job's settings.
#include "core/plan/plan_cutter.h"

namespace velkaro {

CutterForm cutter_form(const CutterChoice& c) {
    return CutterForm{c.shape, c.diameter / 2, c.angle_deg};
}

CutterChoice finish_cutter(const JobParams& p) {
    if (p.finish_tool_set) return p.finish_tool;
    return CutterChoice{p.tool_shape == ToolShape::none ? ToolShape::ball : p.tool_shape, p.srfreza,
                        p.tool_angle};
}

}  // namespace velkaro
