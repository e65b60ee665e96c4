// The machine's moves as its controller runs them: motion mode, feed and source line kept, arcs
// already cut into chords, and the places where the controller waits for its buffer to empty.
// The machining-time model and the carved-surface simulation read it; the toolpath table does not
// keep these facts, so the stream is stored beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/machine_profile.h"

namespace velkaro {

enum class MotionMode : std::uint8_t { rapid, feed };

/// The feed and dwell of moves, kept once for each run of moves that share them.
struct MoveSetting {
    double feed_mm_per_min = 0;  ///< feed in effect; unused for rapids
    float dwell_s = 0;           ///< seconds spent standing at the stop before the move (G4)
};

/// One straight move from the previous move's end (or the stream's start) to this end point,
/// in 32 bytes: a relief has tens of millions of them.
struct MachineMove {
    double x_mm = 0;
    double y_mm = 0;
    double z_mm = 0;
    std::uint32_t line = 0;  ///< source line, 1-based; 0 when no file stands behind it
    /// Its feed and dwell: the index in its stream's `settings`.
    std::uint32_t setting : 30 = 0;
    std::uint32_t rapid : 1 = 0;  ///< a rapid (G0) rather than a feed move
    /// The controller empties its buffer before this move (spindle or coolant change, dwell,
    /// any other synchronising code): the machine stands still there.
    std::uint32_t stop_before : 1 = 0;

    MotionMode mode() const { return rapid ? MotionMode::rapid : MotionMode::feed; }
};
static_assert(sizeof(MachineMove) == 32);

/// The most settings a stream can hold.
inline constexpr std::uint32_t kMaxMoveSettings = 1u << 30;

/// The move index of a toolpath-table point that stands before the program's first move.
inline constexpr std::uint32_t kBeforeProgram = 0xFFFFFFFFu;

/// The lines of a program the controller would refuse: how many, and the first one's.
struct RefusedLines {
    std::uint64_t count = 0;
    std::uint32_t first_line = 0;  ///< 1-based; 0 when none
    std::string first_reason;      ///< "G1 without a feed rate"
};

/// A whole program's moves.
struct MoveStream {
    double start_x_mm = 0;
    double start_y_mm = 0;
    double start_z_mm = 0;
    std::vector<MachineMove> moves;
    std::vector<MoveSetting> settings;  ///< the feeds and dwells the moves point to
    float end_dwell_s = 0;              ///< dwell after the last move
    /// For each toolpath-table point, the index of the move that ends there (kBeforeProgram for a
    /// point before the first move), when the table was made from the same program; empty when
    /// no such mapping is known.
    std::vector<std::uint32_t> move_of_table_point;
    RefusedLines refused;  ///< lines of its source the controller would refuse, which add nothing
};

/// The program behind the toolpath table as the machine runs it, with its estimated times.
struct MachineProgram {
    MoveStream stream;
    std::vector<float> move_end_s;  ///< time at the end of each move, seconds from the start
    double total_s = 0;             ///< the whole program, dwells included
    bool known = false;             ///< false: no program stands behind the table
    MachineProfile machine;         ///< the machine's figures the times were estimated with
};

}  // namespace velkaro
