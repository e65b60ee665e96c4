// Layered roughing of the relief surface with a second cutter: layers one stepdown apart, rows one
// stepover apart, cutting only where material remains, every move keeping the gouge rule against
// the surface plus the stock to leave, links chosen on the machine's time model.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/model/machine_profile.h"
#include "core/model/params.h"
#include "core/model/ui_port.h"
#include "core/plan/plan_program.h"
#include "core/relief/tip_height.h"

namespace velkaro {

/// What the roughing needs of the job.
struct RoughSettings {
    CutterChoice tool;          ///< the roughing cutter
    double stepdown = 2;        ///< mm between layers, above 0
    double stepover = 2.4;      ///< mm between rows, above 0
    double leave = 0.3;         ///< stock left above the surface, mm, 0 or more
    std::int32_t feed = 1000;   ///< mm/min of the cuts
    std::int32_t plunge = 300;  ///< mm/min of the plunges
    double safe_z = 2;          ///< travel height, mm, above `top`
    double top = 0;             ///< the stock's top, mm
    MachineProfile machine;     ///< the time model the links are chosen on
};

/// The roughing settings of the job's parameters: the stepover in mm (a percent of the cutter's
/// diameter when `rough_stepover_percent`), the safe height `z_wysnad`, the machine.
RoughSettings rough_settings(const JobParams& p);

/// How the pieces of one layer follow each other.
enum class RoughOrder {
    rows,     ///< row after row, zig-zag
    nearest,  ///< always the nearest piece not cut yet, either way round
};

/// A roughing plan and its figures.
struct RoughPlan {
    PlanPath path;               ///< from the safe height above (0, 0); ends at a piece's end
    std::int32_t layers = 0;     ///< layers that cut something
    double deepest = 0;          ///< the lowest tip height, mm
    std::size_t pieces = 0;      ///< runs of cutting along a row
    std::size_t links_down = 0;  ///< links made without lifting to the safe height
    std::size_t lifts = 0;       ///< links through the safe height
    double seconds = 0;          ///< the machine's time for the path
    RoughOrder order = RoughOrder::rows;
};

/// Plans the roughing of `surface` in the given order. An empty path when nothing lies below the
/// stock's top. Throws Error when the safe height is not above the top, Cancelled on a cancel.
RoughPlan plan_roughing(const ReliefSurface& surface, const RoughSettings& rs, UiPort& ui, RoughOrder order);

/// Plans the roughing in every order and keeps the one the machine runs fastest.
RoughPlan plan_roughing(const ReliefSurface& surface, const RoughSettings& rs, UiPort& ui);

}  // namespace velkaro
