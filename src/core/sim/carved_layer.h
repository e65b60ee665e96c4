// What the 3D window keeps of a simulation to draw it: the carved surface, a colour per cell and
// the toolpath revision it was made from, so that a later change of the toolpath marks it stale.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/toolpath.h"
#include "core/sim/deviation.h"
#include "core/sim/simulate.h"

namespace velkaro {

/// A simulated surface ready to draw as a lit mesh: vertex (i, j) at (field.x(i), field.y(j),
/// field.at(i, j)), two triangles per square of four cells as the carved STL has them.
struct CarvedLayer {
    Simulation sim;
    /// Deviation colours per cell (0x00BBGGRR, row 0 first) when there was a target; else empty
    /// and the surface takes the layer's own colour.
    std::vector<std::uint32_t> colours;
    std::optional<Deviation> deviation;  ///< the report against the target, when there was one
    std::uint64_t toolpath_rev = 0;      ///< Geometry::rev.tabl_cnc when the simulation ran
    /// The relief's program switched its codes and never moved Z (a 2.5D relief): there was no
    /// depth to carve, so no deviation from the target was measured.
    bool no_depth = false;

    /// True once a command has changed the toolpath since the simulation.
    bool stale(const Geometry& g) const { return g.rev.tabl_cnc != toolpath_rev; }
};

/// The layer of `sim`, coloured by `target` when it is not empty, made from the toolpath at `g`.
CarvedLayer carved_layer(Simulation sim, const ReliefTarget& target, const Geometry& g);

/// Unit normal of the carved surface at cell (i, j), from the slopes to its neighbours (one-sided
/// at the border), for lighting.
std::array<float, 3> carved_normal(const HeightField& field, int i, int j);

}  // namespace velkaro
