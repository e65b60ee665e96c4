// Simulating the job's own toolpath: the program behind it, the job's cutter and cell, and the
// working picture's relief as the target while the toolpath is still that relief's.
#pragma once

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// Simulates the job's toolpath (the program behind it when known, else its points as moves) and
/// keeps the result as geometry.carved, raising rev.carved. The relief's own toolpath is compared
/// with the picture's relief, unless its program never moves Z (a 2.5D relief: the layer is
/// marked no_depth instead). Throws Error when there is no
/// toolpath or the simulation refuses it, Cancelled when the user stopped it; either leaves the
/// earlier simulation in place.
void simulate_toolpath(Job& job, UiPort& ui);

/// True when the toolpath is the one the last relief conversion made and the picture is loaded:
/// a simulation is then compared with the picture's relief surface.
bool toolpath_has_target(const Job& job);

}  // namespace velkaro
