// A controller's settings listing ("$$" output) read into the machine profile.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/model/machine_profile.h"

namespace velkaro {

/// Reads the lines "$11=0.010", "$12=0.002", "$110=5000.000 (x max rate, mm/min)" ... of a GRBL
/// settings listing into `machine`: $1 idle delay, $11 junction deviation, $12 arc tolerance,
/// $110-$112 rates, $120-$122 accelerations. Other lines and other settings are ignored. Throws
/// Error "line N: $1='300' is not a valid idle delay (...)" for a used setting whose number is
/// malformed or outside its machine_figure_range; `machine` is then unchanged.
void read_grbl_settings(std::string_view text, MachineProfile& machine);

/// read_grbl_settings of a file; throws Error also when it cannot be read, naming it.
void read_grbl_settings_file(const std::filesystem::path& path, MachineProfile& machine);

}  // namespace velkaro
