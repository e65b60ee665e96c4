// The values the machine's figures may take: the controller's own limits, where the estimate can
// use every value inside them.
#include "core/model/machine_profile.h"

#include <cmath>

namespace velkaro {

bool MachineFigureRange::allows(double v) const {
    if (!std::isfinite(v) || v > high) return false;
    if (low_allowed ? v < low : !(v > low)) return false;
    return !whole || v == std::floor(v);
}

MachineFigureRange machine_figure_range(double MachineProfile::*field) {
    if (field == &MachineProfile::rate_x || field == &MachineProfile::rate_y ||
        field == &MachineProfile::rate_z)
        return {0, false, 1e300, false, "maximum rate (mm/min above 0)"};
    if (field == &MachineProfile::junction)
        return {0, true, 1e300, false, "junction deviation (0 or more mm)"};
    if (field == &MachineProfile::arc_tolerance)
        return {0, false, 1e300, false, "arc tolerance (mm above 0)"};
    if (field == &MachineProfile::idle_delay_ms)
        return {0, true, 255, true, "idle delay (a whole number of ms from 0 to 255)"};
    return {0, false, 1e300, false, "acceleration (mm/s² above 0)"};
}

}  // namespace velkaro
