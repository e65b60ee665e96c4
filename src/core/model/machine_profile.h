// The machine the program runs on, as its controller's settings describe it: the figures the
// machining-time estimate needs.
#pragma once

namespace velkaro {

/// Rates, accelerations and corner tolerance of a three-axis machine, as GRBL's $110-$112,
/// $120-$122, $11 and $12 give them. Every value is above 0.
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

}  // namespace velkaro
