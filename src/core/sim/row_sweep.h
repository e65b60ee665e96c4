// The fast path of the simulation: a run of moves along one row (constant Y) cut as a whole. For
// every grid row within the cutter's reach, the path's vertices are dilated (min-plus) by the
// cutter's profile at that distance, and each sloped piece between them adds its deepest points.
#pragma once

#include <vector>

#include "core/sim/height_field.h"
#include "core/sim/sim_cutter.h"

namespace velkaro {

/// A path point of a row: X and the tip's Z, mm.
struct RowPoint {
    double x = 0;
    double z = 0;
};

/// Cuts row paths into a height field; keeps its scratch rows between calls.
class RowSweep {
  public:
    explicit RowSweep(const SimCutter& cutter) : cutter_(cutter) {}

    /// Lowers the cells of rows [row_from, row_to) of `field` to the cut of the path that runs
    /// through `points` in order at Y = `y`: the same result as cutting each straight piece alone.
    void sweep(HeightField& field, double y, const std::vector<RowPoint>& points, int row_from, int row_to);

  private:
    // Fills cut_ for a grid row at distance `b` from the path's line.
    void cut_row(const HeightField& field, double b);
    // The vertices' part of cut_ when they lie `stride_` cells apart: each phase of the output
    // columns is a dilation of the compacted vertices by the profile's taps of that phase.
    void erode_by_phase(double cell, double w, double across);

    SimCutter cutter_;
    std::int64_t first_ = 0;       // field column of cut_[0]
    std::size_t count_ = 0;        // columns in cut_
    std::size_t pad_ = 0;          // cells of nothing before and after the vertices
    std::vector<float> vertices_;  // lowest tip Z at each on-grid vertex, padded
    std::size_t stride_ = 1;       // every vertex column is origin_ plus a multiple of this
    std::size_t origin_ = 0;
    std::size_t compact_pad_ = 0;
    std::vector<float> compact_;  // vertices_[origin_ + m * stride_] at compact_pad_ + m
    std::vector<float> phase_;
    std::vector<float> cut_;
    std::vector<float> profile_;
    std::vector<RowPoint> loose_;  // vertices off the grid
    struct Piece {
        double x0, x1, z0;  // from the lower X to the higher, Z at the lower
        SlopeTerms terms;
    };
    std::vector<Piece> pieces_;  // the sloped and level pieces between vertices
};

}  // namespace velkaro
