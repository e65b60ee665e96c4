// Finishing by scallop height: rows at the distance the scallop allows, each point along a row at
// the gouge-free tip height of its own position, straight stretches merged, every move checked
// against the gouge rule at its written coordinates and split where it would dip, and (when asked) lifts over
// what would only brush the top of the stock where the machine is faster that way.
#pragma once

#include <cstddef>
#include <vector>

#include "core/model/machine_profile.h"
#include "core/model/params.h"
#include "core/model/ui_port.h"
#include "core/relief/tip_height.h"

namespace velkaro {

/// More rows than this get a warning.
inline constexpr std::size_t kFinishRowWarning = 100000;

/// How far above the stock's top a rapid descent stops before the cutter feeds down, mm.
inline constexpr double kFinishClearance = 0.2;

/// The distance between finishing rows in mm: `stepover` when above 0; otherwise from the scallop
/// height h: 2 sqrt(2Rh - h^2) for a ball of radius R (its diameter once h reaches R),
/// 2h tan(a/2) for a V cutter of included angle a, and half the diameter for a flat cutter.
double finish_row_distance(const CutterChoice& cutter, double scallop, double stepover);

/// Positions 0 .. `length` at most `distance` apart, evenly spread, on the 0.001 mm grid: the
/// fewest that cover the length; one position (0) for a length of 0.
std::vector<double> finish_row_positions(double length, double distance);

/// A coordinate on the written 0.001 mm grid: the nearest one, or for `up` the one at or above.
double grid_mm(double v, bool up = false);

/// What shapes a finish besides the surface and the cutter.
struct FinishSetup {
    double row_distance = 0.5;  ///< mm between rows
    FinishPattern pattern = FinishPattern::rows;
    bool skip_top = false;   ///< lift over stretches that only brush the top
    double top = 0;          ///< Z of the stock's top (z_mingleb)
    double safe_z = 2;       ///< Z of travel (z_wysnad)
    double feed = 400;       ///< mm/min
    double tolerance = 0;    ///< how far a merged point may lie off its move, mm; 0: 0.004
    MachineProfile machine;  ///< for the choice between cutting and lifting
};

/// One move of a finish: its end point and its kind.
struct FinishMove {
    TipPoint to;
    bool rapid = false;
};

/// A planned finish: its moves from the travel height at the first row's start back to the travel
/// height, with the figures the file's header names.
struct FinishPath {
    std::vector<FinishMove> moves;
    std::size_t rows = 0;   ///< rows and columns cut
    std::size_t lifts = 0;  ///< stretches over the top lifted instead of cut
};

/// Plans the finish of `tip`'s surface (X from 0 to the last column, Y from 0 to the last row) with
/// `tip`'s cutter: zig-zag rows along X, then (for `both`) zig-zag columns along Y, joined by
/// moves along the edge. Every written point lies on the 0.001 mm grid with Z rounded up, and every
/// feed move keeps the gouge rule at those coordinates. Shows progress on `ui` and throws
/// Cancelled when the user asks to stop. An empty path for an empty surface.
FinishPath plan_finish(const TipHeight& tip, const FinishSetup& setup, UiPort& ui);

}  // namespace velkaro
