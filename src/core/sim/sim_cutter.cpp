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

DeepestPoint deepest_point(const SimCutter& c, double slope, double b, double w) {
    const double side = slope > 0 ? w : slope < 0 ? -w : 0;
    switch (c.shape) {
        case ToolShape::ball: {
            // Where the ball's surface slopes as the path does: its normal stands across the move.
            const double cosine = 1 / std::sqrt(1 + slope * slope);
            return {slope * w * cosine, c.radius - w * cosine};
        }
        case ToolShape::v: {
            const double k = c.v_slope(), q = slope / k;
            if (std::fabs(q) < 1) {
                const double root = std::sqrt(1 - q * q), offset = b * q / root;
                if (std::fabs(offset) <= w) return {offset, k * b / root};
            }
            // The path falls faster than the cone rises: the deepest point is on the rim.
            return {side, k * std::sqrt(w * w + b * b)};
        }
        case ToolShape::none:
        case ToolShape::flat:
            break;
    }
    return {side, 0};
}

}  // namespace velkaro
