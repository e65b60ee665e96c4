// The cutter the simulation sweeps: its shape, radius and profile, and where along a straight
// move it cuts a cell deepest, in closed form.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "core/model/params.h"

namespace velkaro {

/// The simulation's one tolerance for positions (mm): points this close beyond the cutter's
/// radius still count as under it, so that a cell exactly on the rim is not lost to the rounding
/// of its distance, and a path point this close to a cell centre counts as on it. Both sweeps use
/// it alike, so a path off the grid by more is cut at its own position.
inline constexpr double kRimTolerance = 1e-9;

/// A cutter of a definite shape: flat, ball or V.
struct SimCutter {
    ToolShape shape = ToolShape::ball;
    double radius = 1.5;         ///< mm, above 0
    double angle_deg = 90;       ///< included angle of a V cutter, degrees in (0, 180)
    bool ball_for_none = false;  ///< the job had no shape set and a ball stands in for it

    /// Height of the cutter's surface above its tip at `d` mm from its axis (d within radius).
    double height(double d) const;
    /// 1 / tan(angle / 2): the V cutter's rise per mm.
    double v_slope() const;
};

/// The job's cutter: tool_shape, srfreza and tool_angle; with no shape set, a ball of that
/// diameter with ball_for_none set. Throws Error when the diameter is not above 0.
SimCutter job_cutter(const JobParams& p);

/// The cutter of a "--tool" text: "ball:D", "flat:D" or "v:ANGLE:D", D the diameter in mm.
/// Throws Error naming the text when it is not one of these or a number is out of range.
SimCutter parse_tool(std::string_view text);

/// "ball 3 mm", "flat 6 mm", "V 60 deg 6 mm": the cutter in words, numbers in the general form.
std::string describe_cutter(const SimCutter& c);

/// Where on a straight piece of path the cutter cuts a cell deepest, for one distance b of the
/// cell from the piece's line. The path's height changes by `slope` mm per mm along the piece.
/// The cut along the piece at the cell is then z(x - offset) + lift, x the cell's position along
/// the line, when that point lies on the piece; the piece's ends count apart.
struct DeepestPoint {
    double offset = 0;  ///< cell position minus the cutting point's, along the line, mm
    double lift = 0;    ///< height of the cutter's surface at the cell above its tip, mm
};

/// What the deepest point of a piece depends on besides the cell's distance: worked out once
/// per piece, used for every grid row the piece reaches.
struct SlopeTerms {
    double slope = 0;
    double along = 0;  ///< ball: offset per mm of half-chord; V: offset per mm of distance
    double rise = 0;   ///< ball: lift lost per mm of half-chord; V: lift per mm of distance
    bool rim = false;  ///< the path falls faster than a V cutter's cone rises
};

/// The terms of a piece of slope `slope` for cutter `c`.
SlopeTerms slope_terms(const SimCutter& c, double slope);

/// The deepest point for a cell at distance `b` (at most the radius) from the line and half-chord
/// `w` = sqrt(R^2 - b^2), on a piece with terms `t`. Exact: the cut along a straight piece is
/// convex in the position, and this is its minimum within the cutter's reach.
inline DeepestPoint deepest_point(const SimCutter& c, const SlopeTerms& t, double b, double w) {
    const double side = t.slope > 0 ? w : t.slope < 0 ? -w : 0;
    switch (c.shape) {
        case ToolShape::ball:
            // Where the ball's surface slopes as the path does: its normal stands across the move.
            return {t.along * w, c.radius - t.rise * w};
        case ToolShape::v:
            if (!t.rim && t.along * b <= w && -t.along * b <= w) return {t.along * b, t.rise * b};
            // The path falls faster than the cone rises within reach: the deepest point is on the rim.
            return {side, c.v_slope() * std::sqrt(w * w + b * b)};
        case ToolShape::none:
        case ToolShape::flat:
            break;
    }
    return {side, 0};
}

/// deepest_point for a piece of slope `slope`.
inline DeepestPoint deepest_point(const SimCutter& c, double slope, double b, double w) {
    return deepest_point(c, slope_terms(c, slope), b, w);
}

}  // namespace velkaro
