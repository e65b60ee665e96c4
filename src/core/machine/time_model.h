// How long the controller takes to run a move stream: its look-ahead planner over a small block
// buffer, the corner speed from the junction deviation, each move's rate and acceleration limited
// by every axis in it, trapezoid and triangle speed profiles, and full stops where it waits for
// its buffer to empty.
#pragma once

#include <cstddef>
#include <vector>

#include "core/model/machine_profile.h"
#include "core/model/move_stream.h"

namespace velkaro {

/// Blocks the controller plans over: a buffer of 16 with one kept free.
inline constexpr std::size_t kPlannerBlocks = 15;

/// The estimate of one program.
struct TimeEstimate {
    double total_s = 0;     ///< motion and dwells
    double cutting_s = 0;   ///< motion of feed moves
    double rapid_s = 0;     ///< motion of rapids
    double cutting_mm = 0;  ///< length of feed moves
    double rapid_mm = 0;    ///< length of rapids
    double dwell_s = 0;     ///< time standing in dwells
};

/// Choices that change the model, for comparing it with its bounds.
struct TimeOptions {
    /// A full stop before every move, as if every junction were a synchronising code.
    bool stop_at_every_move = false;
};

/// The time the controller takes for `stream` on `machine`, linear in the number of moves. When
/// `move_end_s` is given it is resized to the moves and gets the time at the end of each move
/// (a move of no length ends with the one before it). Changes nothing else; never throws but for
/// lack of memory.
TimeEstimate estimate_time(const MoveStream& stream, const MachineProfile& machine,
                           std::vector<float>* move_end_s = nullptr, TimeOptions options = {});

}  // namespace velkaro
