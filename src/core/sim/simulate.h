// The carved-surface simulation of a whole program: every move, rapid or feed, cuts the stock as
// the cutter sweeps it, and rapids that remove material are reported.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/move_stream.h"
#include "core/model/params.h"
#include "core/model/ui_port.h"
#include "core/sim/height_field.h"
#include "core/sim/sim_cutter.h"

namespace velkaro {

/// A rapid move that cuts into the stock as the earlier moves left it.
struct RapidIntoStock {
    std::size_t move = 0;       ///< index in the move stream
    std::uint32_t line = 0;     ///< its source line, 0 when none
    float depth_mm = 0;         ///< the most it removes from one cell
    std::uint32_t program = 0;  ///< which of the programs simulated together, from 0
};

/// Rapids that remove less than this (mm) are not reported: the rounding of the heights.
inline constexpr float kRapidTolerance = 0.001f;

/// The carved surface and what the simulation found on the way.
struct Simulation {
    HeightField field;
    SimCutter cutter;
    std::vector<RapidIntoStock> rapids;  ///< in program order
};

/// The cell size the job asks for: sim_cell when above 0; else `picture_coile` when the toolpath
/// came from a picture of this job (pass 0 when not), else 0.1 mm.
double simulation_cell(const JobParams& p, double picture_coile);

/// Cells the simulation refuses to allocate beyond (4 bytes each).
inline constexpr std::uint64_t kMaxSimCells = 1'000'000'000;

/// Cuts every move of `stream` from its start point into stock at `stock_top_mm`, on a grid of
/// `cell_mm` over the moves' XY bounds widened by the cutter's radius. Each cell ends at the
/// lowest height the cutter's surface reached over its centre, to within 0.001 mm. Works on
/// `threads` threads (1 or more; the result does not depend on it), lets events run and throws
/// Cancelled when the user asked to stop; throws Error when the stream has no moves, a
/// coordinate is not finite or the grid would be too large.
Simulation simulate(const MoveStream& stream, const SimCutter& cutter, double cell_mm, float stock_top_mm,
                    UiPort& ui, int threads = 2);

/// Cuts the programs one after the other into one stock, the i-th with the i-th cutter (a roughing
/// and then a finishing), on a grid over all their moves widened by the largest radius; each rapid
/// into stock names its program. The result's cutter is the last one. Throws as simulate does, and
/// Error when the cutters do not pair with the programs.
Simulation simulate_programs(const std::vector<MoveStream>& streams, const std::vector<SimCutter>& cutters,
                             double cell_mm, float stock_top_mm, UiPort& ui, int threads = 2);

}  // namespace velkaro
