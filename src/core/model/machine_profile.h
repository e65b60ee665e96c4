// The machine the program runs on, as its controller's settings describe it: the figures the
// machining-time estimate needs, and the values each may take.
#pragma once

#include <string>

namespace velkaro {

/// Rates, accelerations, corner and arc tolerances and idle delay of a three-axis machine, as
/// GRBL's $110-$112, $120-$122, $11, $12 and $1 give them. Each value lies in its
/// `machine_figure_range`.
struct MachineProfile {
    double rate_x = 3000;  ///< maximum rate of X, mm/min
    double rate_y = 3000;
    double rate_z = 1000;
    double accel_x = 200;  ///< acceleration of X, mm/s²
    double accel_y = 200;
    double accel_z = 100;
    double junction = 0.01;        ///< junction deviation, mm
    double arc_tolerance = 0.002;  ///< largest distance of an arc's chord from the arc, mm
    /// The controller's idle delay, which it waits out when the machine comes to rest before it
    /// releases the motors ($1, ms; 255 keeps them on and does not wait).
    double idle_delay_ms = 25;
    bool operator==(const MachineProfile&) const = default;
};

/// The values one figure of the profile may take.
struct MachineFigureRange {
    double low = 0;            ///< values lie above this, or at it when `low_allowed`
    bool low_allowed = false;  ///< `low` itself is allowed
    double high = 1e300;       ///< the largest value allowed
    bool whole = false;        ///< only whole numbers
    const char* words = "";    ///< the figure and its range in words: "arc tolerance (mm above 0)"

    /// True when `v` is a finite number in the range.
    bool allows(double v) const;
};

/// The range of the figure `field`: rates in mm/min and accelerations in mm/s² above 0, junction
/// deviation 0 mm or more, arc tolerance above 0 mm, idle delay a whole number of ms from 0 to 255.
MachineFigureRange machine_figure_range(double MachineProfile::*field);

}  // namespace velkaro
