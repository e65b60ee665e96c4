// How long the controller takes to run a move stream: its look-ahead planner over a small block
// buffer, the corner speed from the junction deviation, each move's rate and acceleration limited
// by every axis in it, trapezoid and triangle speed profiles, blocks leaving the planner in
// batches of step segments prepared ahead, and full stops where it waits for its buffer to empty.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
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
    /// Called by estimate_time every 65 536 moves when given; what it throws (Cancelled) ends the
    /// estimate.
    std::function<void()> check;
};

/// Hears when moves end, in the order they end.
class MoveEndSink {
  public:
    virtual ~MoveEndSink() = default;
    /// The moves `first` to `last` (their indices in the program) end `seconds` after its start.
    virtual void ended(std::size_t first, std::size_t last, double seconds) = 0;
};

/// The estimate of a program given move by move, for a program read piece by piece: the same
/// figures as estimate_time of all its moves, without keeping them.
class TimeEstimator {
  public:
    /// Starts at the given position. `ends`, when given, hears of every move's end and must
    /// outlive the estimator.
    TimeEstimator(const MachineProfile& machine, double x_mm, double y_mm, double z_mm,
                  MoveEndSink* ends = nullptr, TimeOptions options = {});
    ~TimeEstimator();
    TimeEstimator(const TimeEstimator&) = delete;
    TimeEstimator& operator=(const TimeEstimator&) = delete;

    /// Adds the program's next move, with its feed and dwell.
    void add(const MachineMove& move, const MoveSetting& setting);
    /// Ends the program, with `end_dwell_s` of dwell after its last move, and gives its estimate;
    /// call it once, and add nothing after it.
    TimeEstimate finish(double end_dwell_s);

  private:
    struct State;
    std::unique_ptr<State> state_;
    TimeOptions options_;
    std::size_t count_ = 0;
    double x_, y_, z_;
};

/// The time the controller takes for `stream` on `machine`, linear in the number of moves (a
/// move whose setting is missing counts as a feed of 0 without dwell). When
/// `move_end_s` is given it is resized to the moves and gets the time at the end of each move
/// (a move of no length ends with the one before it). Changes nothing else; throws only for lack of
/// memory and what `options.check` throws.
TimeEstimate estimate_time(const MoveStream& stream, const MachineProfile& machine,
                           std::vector<float>* move_end_s = nullptr, TimeOptions options = {});

}  // namespace velkaro
