// Files of the carved surface: a closed STL solid, an XYZ list of the cells and the deviation map.
#pragma once

#include <filesystem>

#include "core/model/ui_port.h"
#include "core/sim/deviation.h"
#include "core/sim/height_field.h"

namespace velkaro {

/// Writes the field as a closed binary STL solid: the top through the cell centres, walls down
/// every side and a bottom 1 mm below the lowest cell, every facet facing out. The file
/// replaces an earlier one only when complete; throws Error on a write failure or a field that
/// needs more than 2^31 facets, Cancelled when the user stopped it.
void write_carved_stl(const HeightField& field, const std::filesystem::path& path, UiPort& ui);

/// Writes one line "x y z" per cell, three decimals each and "." as the mark, row 0 first: the
/// cell's centre and its carved height. Failures as write_carved_stl.
void write_carved_xyz(const HeightField& field, const std::filesystem::path& path, UiPort& ui);

/// Writes the deviation map as a PNG picture, one pixel per cell, the highest row at the top.
/// Failures as write_carved_stl.
void write_deviation_png(const HeightField& field, const ReliefTarget& target,
                         const std::filesystem::path& path);

}  // namespace velkaro
