// The simulated cutter: shape from the job or the command line, profile, deepest cutting point.
#include "core/sim/sim_cutter.h"

#include <cmath>
#include <numbers>

#include "core/settings/velkaro_keys.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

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

double SimCutter::v_slope() const {
    return 1 / std::tan(angle_deg * (std::numbers::pi / 360.0));
}

SimCutter job_cutter(const JobParams& p) {
    if (!(p.srfreza > 0) || !std::isfinite(p.srfreza))
        throw Error("The cutter diameter " + format_general(p.srfreza, '.') + " mm cannot be simulated");
    SimCutter c;
    c.radius = p.srfreza / 2;
    c.angle_deg = p.tool_angle;
    c.shape = p.tool_shape == ToolShape::none ? ToolShape::ball : p.tool_shape;
    c.ball_for_none = p.tool_shape == ToolShape::none;
    return c;
}

namespace {

[[noreturn]] void refuse_tool(std::string_view text) {
    throw Error("--tool '" + std::string(text) +
                "' is not a cutter: ball:DIAMETER, flat:DIAMETER or v:ANGLE:DIAMETER (mm, degrees)");
}

double tool_number(std::string_view text, std::string_view all) {
    double v = 0;
    if (!parse_decimal(text, '.', v) || !std::isfinite(v)) refuse_tool(all);
    return v;
}

}  // namespace

SimCutter parse_tool(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) refuse_tool(text);
    const std::string_view name = text.substr(0, colon), rest = text.substr(colon + 1);
    SimCutter c;
    if (name == "ball" || name == "flat") {
        c.shape = name == "ball" ? ToolShape::ball : ToolShape::flat;
        c.radius = tool_number(rest, text) / 2;
    } else if (name == "v") {
        const std::size_t second = rest.find(':');
        if (second == std::string_view::npos) refuse_tool(text);
        c.shape = ToolShape::v;
        c.angle_deg = tool_number(rest.substr(0, second), text);
        c.radius = tool_number(rest.substr(second + 1), text) / 2;
        if (!(c.angle_deg > 0 && c.angle_deg < 180)) refuse_tool(text);
    } else {
        refuse_tool(text);
    }
    if (!(c.radius > 0)) refuse_tool(text);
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
        t.rise = 1 / std::sqrt(1 + slope * slope);
        t.along = slope * t.rise;
    } else if (c.shape == ToolShape::v) {
        const double k = c.v_slope(), q = slope / k;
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
