// The exact cut of one straight move of any direction, cell by cell: the general path of the
// simulation, for moves that are not part of a row.
#pragma once

#include "core/sim/height_field.h"
#include "core/sim/sim_cutter.h"

namespace velkaro {

/// A point of the path: XY in mm and the cutter's tip height Z in mm.
struct PathPoint3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

/// Moves shorter than this in XY (mm) cut as a plunge at their start.
inline constexpr double kPointLength = 1e-9;

/// The lowest height the cutter's surface reaches over the cell centre (cx, cy) while its tip
/// moves straight from `a` to `b`: min over the move of z + h(d) for the points within the
/// radius. Returns false when no point of the move comes within the radius of the cell.
bool cut_at(const SimCutter& c, const PathPoint3& a, const PathPoint3& b, double cx, double cy, double& z);

/// Lowers every cell of rows [row_from, row_to) of `field` to the cut of the move from `a` to `b`.
/// Returns the most it removed from one cell, mm (0 when nothing).
float sweep_move(HeightField& field, const SimCutter& c, const PathPoint3& a, const PathPoint3& b,
                 int row_from, int row_to);

}  // namespace velkaro
