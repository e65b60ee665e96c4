// The simulated cutter: shape from the job or the command line, profile, deepest cutting point.
#include "core/sim/sim_cutter.h"

#include <cmath>
#include <numbers>

#include "core/settings/cutter_choice.h"
#include "core/settings/velkaro_keys.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

// Height of the cutter's surface above its tip at distance d from the axis: a ball gives r -
// sqrt(r² - d²), with the root held at 0 so d at or past r gives r (r = 3, d = 3 gives 3); a V
// gives d times v_slope; flat and none give 0.
double SimCutter::height(double d) const {
    switch (shape) {
        case ToolShape::ball: {
            const double rest = radius * radius - d * d;
            return radius - std::sqrt(rest > 0 ? rest : 0);
        }
        case ToolShape::v:
            return d * v_slope();
        case ToolShape::none:
        case ToolShape::flat:
            break;
    }
    return 0;
}

// angle_deg times pi/360 is the half angle in radians, so this is its cotangent: 90 degrees gives
// 1, and d = 2 then rises 2 mm.
double SimCutter::v_slope() const {
    return 1 / std::tan(angle_deg * (std::numbers::pi / 360.0));
}

SimCutter job_cutter(const JobParams& p) {
    if (!(p.srfreza > 0) || !std::isfinite(p.srfreza))
        throw Error("The cutter diameter " + format_general(p.srfreza, '.') + " mm cannot be simulated");
    SimCutter c;
    c.radius = p.srfreza / 2;
    c.angle_deg = p.tool_angle;
    // A job without a shape is simulated as a ball; ball_for_none records that it was not chosen.
    c.shape = p.tool_shape == ToolShape::none ? ToolShape::ball : p.tool_shape;
    c.ball_for_none = p.tool_shape == ToolShape::none;
    return c;
}

SimCutter parse_tool(std::string_view text) {
    const std::optional<CutterChoice> choice = parse_cutter_choice(text);
    if (!choice)
        throw Error("--tool '" + std::string(text) +
                    "' is not a cutter: ball:DIAMETER, flat:DIAMETER or v:ANGLE:DIAMETER (mm, degrees)");
    SimCutter c;
    c.shape = choice->shape;
    c.radius = choice->diameter / 2;
    c.angle_deg = choice->angle_deg;
    return c;
}

std::string describe_cutter(const SimCutter& c) {
    const std::string diameter = format_general(2 * c.radius, '.') + " mm";
    if (c.shape == ToolShape::v) return "V " + format_general(c.angle_deg, '.') + " deg " + diameter;
    return std::string(tool_shape_name(c.shape)) + " " + diameter;
}

SlopeTerms slope_terms(const SimCutter& c, double slope) {
    SlopeTerms t;
    t.slope = slope;
    if (c.shape == ToolShape::ball) {
        // For a ball, rise and along are the cosine and sine of the path's angle: slope 0 gives
        // rise 1, along 0.
        t.rise = 1 / std::sqrt(1 + slope * slope);
        t.along = slope * t.rise;
    } else if (c.shape == ToolShape::v) {
        const double k = c.v_slope(), q = slope / k;
        // When the path is at least as steep as the flank (|q| >= 1), rim is set and along and
        // rise keep their defaults.
        t.rim = !(std::fabs(q) < 1);
        if (!t.rim) {
            const double root = std::sqrt(1 - q * q);
            t.along = q / root;
            t.rise = k / root;
        }
    }
    return t;
}

}  // namespace velkaro
