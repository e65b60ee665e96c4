// The 3D window's carved layer: colours worked out once, normals on demand.
#include "core/sim/carved_layer.h"

#include <cmath>
#include <utility>

namespace velkaro {

// The colours and the deviation are taken from sim.field before sim is moved into the layer; an
// empty target leaves colours empty and deviation unset.
CarvedLayer carved_layer(Simulation sim, const ReliefTarget& target, const Geometry& g) {
    CarvedLayer layer;
    if (!target.empty()) {
        layer.colours = deviation_colours(sim.field, target);
        layer.deviation = deviation(sim.field, target);
    }
    layer.sim = std::move(sim);
    layer.toolpath_rev = g.rev.tabl_cnc;
    return layer;
}

std::array<float, 3> carved_normal(const HeightField& f, int i, int j) {
    // At a border the neighbour index falls back to the cell itself, so the difference is
    // one-sided, and a field only one cell wide has slope 0 that way.
    const int i0 = i > 0 ? i - 1 : i, i1 = i + 1 < f.width() ? i + 1 : i;
    const int j0 = j > 0 ? j - 1 : j, j1 = j + 1 < f.height() ? j + 1 : j;
    const double dx = i1 > i0 ? (f.at(i1, j) - f.at(i0, j)) / ((i1 - i0) * f.cell()) : 0;
    const double dy = j1 > j0 ? (f.at(i, j1) - f.at(i, j0)) / ((j1 - j0) * f.cell()) : 0;
    // Normalises (-dx, -dy, 1): a slope dx = 1, dy = 0 gives about (-0.707, 0, 0.707).
    const double length = std::sqrt(dx * dx + dy * dy + 1);
    return {static_cast<float>(-dx / length), static_cast<float>(-dy / length),
            static_cast<float>(1 / length)};
}

}  // namespace velkaro
