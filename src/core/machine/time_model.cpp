// The look-ahead planner: moves join a ring of blocks, a backward and a forward pass fix the
// fastest entry speeds that still let the machine stop at the newest block's end, and the oldest
// block is timed when a new one needs its place or the machine stops.
#include "core/machine/time_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace velkaro {

namespace {

constexpr double kMinFeed = 1.0;  // mm/min: the slowest a controller moves
constexpr double kSecondsPerMinute = 60;
// The controller runs the planned blocks as step segments of at most this long, each within one
// block, and prepares them this many at a time ahead of the steps: the blocks whose last segment
// is among them leave the planner with the speeds planned at that moment.
constexpr double kSegmentSeconds = 0.01;
constexpr int kSegmentsPerBatch = 5;

struct Block {
    double length = 0;         // mm
    double accel = 0;          // mm/min²
    double nominal = 0;        // mm/min
    double nominal_sqr = 0;    // (mm/min)²
    double max_entry_sqr = 0;  // fastest entry the corner and both nominal speeds allow
    double reverse_sqr = 0;    // fastest entry that still lets the machine stop at the newest end
    double entry_sqr = 0;      // planned entry
    std::size_t first_move = 0, last_move = 0;
    bool rapid = false;
};

// The time to run `length` mm from entry speed `s0` to exit speed `s1` (squares `v0`, `v1`), at
// most nominal speed `sn` (square `vn`), with acceleration `a`, in minutes.
double profile_minutes(double length, double a, double sn, double vn, double s0, double v0, double s1,
                       double v1) {
    const double da = (vn - v0) / (2 * a), dd = (vn - v1) / (2 * a);
    if (da + dd <= length) return (sn - s0) / a + (sn - s1) / a + (length - da - dd) / sn;
    const double peak = (2 * a * length + v0 + v1) / 2;
    if (peak <= std::max(v0, v1)) return 2 * length / (s0 + s1);  // a ramp from one to the other
    const double sp = std::sqrt(peak);
    return (sp - s0) / a + (sp - s1) / a;
}

class Planner {
  public:
    Planner(const MachineProfile& m, MoveEndSink* ends, TimeEstimate& est) : ends_(ends), est_(est) {
        slowness_ = {1 / m.rate_x, 1 / m.rate_y, 1 / m.rate_z};
        sluggishness_ = {1 / (m.accel_x * 3600), 1 / (m.accel_y * 3600), 1 / (m.accel_z * 3600)};
        junction_ = m.junction;
        // GRBL 1.1 waits out its idle delay twice when the motion ends: as its last step segment
        // finishes and again as it notes the end of the cycle.
        idle_s_ = m.idle_delay_ms == 255 ? 0 : 2 * m.idle_delay_ms / 1000;
    }

    // Inlined into the estimate's loop: the call alone cost a tenth of the time of a move.
    [[gnu::always_inline]] void add(const MachineMove& m, const MoveSetting& setting, bool stop_before,
                                    std::size_t index, double dx, double dy, double dz) {
        if (stop_before) {
            stop();
            clock_ += setting.dwell_s;
            est_.dwell_s += setting.dwell_s;
        }
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (!(length > 0)) {
            if (count_ > 0)
                at(count_ - 1).last_move = index;
            else if (ends_)
                ends_->ended(index, index, clock_);
            return;
        }
        const double inverse = 1 / length;
        const std::array<double, 3> unit = {dx * inverse, dy * inverse, dz * inverse};
        Block b;
        b.length = length;
        b.first_move = b.last_move = index;
        b.rapid = m.rapid;
        b.accel = limit(sluggishness_, unit);
        const double rapid_rate = limit(slowness_, unit);
        double nominal = b.rapid ? rapid_rate : std::min(setting.feed_mm_per_min, rapid_rate);
        if (!(nominal >= kMinFeed)) nominal = kMinFeed;
        b.nominal = nominal;
        b.nominal_sqr = nominal * nominal;
        if (count_ == 0) {
            b.max_entry_sqr = 0;
            entry_speed_ = 0;
        } else {
            const double slower = std::min(nominal, previous_nominal_);
            b.max_entry_sqr = std::min(slower * slower, corner_sqr(unit));
        }
        previous_unit_ = unit;
        previous_nominal_ = nominal;
        if (count_ == kPlannerBlocks) make_room();
        at(count_) = b;
        ++count_;
        moving_ = true;
        replan();
    }

    // Runs every planned block to its end: the machine comes to rest, and the controller pauses
    // before it releases the motors.
    void stop() {
        while (count_ > 0) finish_oldest();
        prepared_ = 0;
        if (moving_) clock_ += idle_s_;
        moving_ = false;
    }

    double clock() const { return clock_; }

  private:
    Block& at(std::size_t i) { return ring_[(head_ + i) & (kRing - 1)]; }

    // The most every axis allows along `dir` (a vector of length `norm`), given each axis's
    // reciprocal limit: the axis that needs longest for its share decides.
    static double limit(const std::array<double, 3>& reciprocal, const std::array<double, 3>& dir,
                        double norm = 1) {
        const double need =
            std::max(std::max(std::fabs(dir[0]) * reciprocal[0], std::fabs(dir[1]) * reciprocal[1]),
                     std::fabs(dir[2]) * reciprocal[2]);
        return norm / need;
    }

    // The fastest speed² through the corner from the previous move's direction into `unit`.
    double corner_sqr(const std::array<double, 3>& unit) const {
        const double cos_theta =
            -(previous_unit_[0] * unit[0] + previous_unit_[1] * unit[1] + previous_unit_[2] * unit[2]);
        if (cos_theta > 0.999999) return 0;      // a full reversal
        if (cos_theta < -0.999999) return 1e38;  // straight on
        const std::array<double, 3> j = {unit[0] - previous_unit_[0], unit[1] - previous_unit_[1],
                                         unit[2] - previous_unit_[2]};
        const double a = limit(sluggishness_, j, std::sqrt(j[0] * j[0] + j[1] * j[1] + j[2] * j[2]));
        const double sin_half = std::sqrt(0.5 * (1 - cos_theta));
        return std::max(0.0, a * junction_ * sin_half / (1 - sin_half));
    }

    // Entry speeds: backward from the newest block, which must be able to stop at its end, then
    // forward from the oldest, whose entry is fixed because the machine is already running it.
    void replan() {
        Block* newest = &at(count_ - 1);
        newest->reverse_sqr = std::min(newest->max_entry_sqr, 2 * newest->accel * newest->length);
        std::size_t first_changed = count_ - 1;
        for (std::size_t i = count_ - 1; i-- > 1;) {
            Block& b = at(i);
            const Block& next = at(i + 1);
            const double v = std::min(b.max_entry_sqr, next.reverse_sqr + 2 * b.accel * b.length);
            if (v == b.reverse_sqr) break;
            b.reverse_sqr = v;
            first_changed = i;
        }
        if (count_ == 1) {
            newest->entry_sqr = std::min(newest->max_entry_sqr, newest->reverse_sqr);
            return;
        }
        for (std::size_t i = first_changed; i < count_; ++i) {
            const Block& prev = at(i - 1);
            Block& b = at(i);
            b.entry_sqr = std::min(b.reverse_sqr, prev.entry_sqr + 2 * prev.accel * prev.length);
        }
    }

    // The planner is full and a block waits: batches of segments are prepared from the oldest
    // block on until one block has left, and the batch that block ends in goes on with the next
    // ones. A block whose segments do not all fit stays, its prepared segments counted.
    void make_room() {
        int left = kSegmentsPerBatch;
        for (;;) {
            if (count_ < kPlannerBlocks) {
                // Room is made; a block that even at its full speed outlasts the batch stays.
                const Block& b = at(0);
                if (b.length * kSecondsPerMinute > (prepared_ + left) * kSegmentSeconds * b.nominal) {
                    prepared_ += left;
                    return;
                }
            }
            const double seconds = oldest_seconds();
            const double segments = std::ceil(seconds * (1 / kSegmentSeconds) - 1e-9);
            int need = std::max(1, static_cast<int>(std::min(segments, 1e9)) - prepared_);
            if (need > left) {
                if (count_ < kPlannerBlocks) {
                    prepared_ += left;
                    return;
                }
                // Whole batches of this block, up to the one it ends in.
                need -= left;
                left = (need + kSegmentsPerBatch - 1) / kSegmentsPerBatch * kSegmentsPerBatch;
            }
            left -= need;
            prepared_ = 0;
            finish_oldest(seconds);
            if (left == 0) {
                if (count_ < kPlannerBlocks) return;
                left = kSegmentsPerBatch;
            }
        }
    }

    // The oldest block's time as planned now, seconds.
    double oldest_seconds() {
        Block& b = at(0);
        const double exit = count_ > 1 ? at(1).entry_sqr : 0;
        return profile_minutes(b.length, b.accel, b.nominal, b.nominal_sqr, entry_speed_, b.entry_sqr,
                               std::sqrt(exit), exit) *
               kSecondsPerMinute;
    }

    void finish_oldest() { finish_oldest(oldest_seconds()); }

    // Runs the oldest block, which takes `s` seconds as planned.
    void finish_oldest(double s) {
        Block& b = at(0);
        const double exit_speed = count_ > 1 ? std::sqrt(at(1).entry_sqr) : 0;
        entry_speed_ = exit_speed;  // the next block's entry
        clock_ += s;
        (b.rapid ? est_.rapid_s : est_.cutting_s) += s;
        (b.rapid ? est_.rapid_mm : est_.cutting_mm) += b.length;
        if (ends_) ends_->ended(b.first_move, b.last_move, clock_);
        head_ = (head_ + 1) & (kRing - 1);
        --count_;
    }

    MoveEndSink* ends_;
    TimeEstimate& est_;
    std::array<double, 3> slowness_{};      // minutes a millimetre at each axis's rate
    std::array<double, 3> sluggishness_{};  // reciprocal accelerations, min²/mm
    double junction_ = 0;
    double idle_s_ = 0;
    bool moving_ = false;
    static constexpr std::size_t kRing = 16;  // room for the planned blocks, a power of two
    std::array<Block, kRing> ring_{};
    std::size_t head_ = 0, count_ = 0;
    std::array<double, 3> previous_unit_{};
    double previous_nominal_ = 0;
    double entry_speed_ = 0;  // the oldest block's entry speed, mm/min
    int prepared_ = 0;        // segments of the oldest block prepared in earlier batches
    double clock_ = 0;
};

// Every move's end time into a vector.
class EndsVector final : public MoveEndSink {
  public:
    explicit EndsVector(std::vector<float>& ends) : ends_(ends) {}
    void ended(std::size_t first, std::size_t last, double seconds) override {
        std::fill(ends_.begin() + static_cast<std::ptrdiff_t>(first),
                  ends_.begin() + static_cast<std::ptrdiff_t>(last) + 1, static_cast<float>(seconds));
    }

  private:
    std::vector<float>& ends_;
};

}  // namespace

struct TimeEstimator::State {
    State(const MachineProfile& machine, MoveEndSink* ends) : planner(machine, ends, est) {}
    TimeEstimate est;
    Planner planner;
};

namespace {

// The next move from the position (x, y, z), which becomes its end.
[[gnu::always_inline]] inline void add_move(Planner& planner, const MachineMove& move,
                                            const MoveSetting& setting, std::size_t index, bool stop_every,
                                            double& x, double& y, double& z) {
    planner.add(move, setting, move.stop_before || stop_every, index, move.x_mm - x, move.y_mm - y,
                move.z_mm - z);
    x = move.x_mm;
    y = move.y_mm;
    z = move.z_mm;
}

// Runs the planned moves out: the estimate of the program `planner` was given, which wrote its
// figures into `est`.
TimeEstimate finish_estimate(Planner& planner, const TimeEstimate& figures, double end_dwell_s) {
    planner.stop();
    TimeEstimate est = figures;
    est.dwell_s += end_dwell_s;
    est.total_s = planner.clock() + end_dwell_s;
    return est;
}

}  // namespace

TimeEstimator::TimeEstimator(const MachineProfile& machine, double x_mm, double y_mm, double z_mm,
                             MoveEndSink* ends, TimeOptions options)
    : state_(std::make_unique<State>(machine, ends)), options_(options), x_(x_mm), y_(y_mm), z_(z_mm) {}

TimeEstimator::~TimeEstimator() = default;

void TimeEstimator::add(const MachineMove& move, const MoveSetting& setting) {
    add_move(state_->planner, move, setting, count_++, options_.stop_at_every_move, x_, y_, z_);
}

TimeEstimate TimeEstimator::finish(double end_dwell_s) {
    return finish_estimate(state_->planner, state_->est, end_dwell_s);
}

TimeEstimate estimate_time(const MoveStream& stream, const MachineProfile& machine,
                           std::vector<float>* move_end_s, TimeOptions options) {
    std::optional<EndsVector> ends;
    if (move_end_s) {
        move_end_s->assign(stream.moves.size(), 0.0f);
        ends.emplace(*move_end_s);
    }
    // The estimator's steps without its indirection, so the planner stays inlined in this loop.
    TimeEstimate est;
    Planner planner(machine, ends ? &*ends : nullptr, est);
    double x = stream.start_x_mm, y = stream.start_y_mm, z = stream.start_z_mm;
    const MoveSetting none;
    for (std::size_t i = 0; i < stream.moves.size(); ++i) {
        if ((i & 0xFFFF) == 0xFFFF && options.check) options.check();
        const MachineMove& m = stream.moves[i];
        add_move(planner, m, m.setting < stream.settings.size() ? stream.settings[m.setting] : none, i,
                 options.stop_at_every_move, x, y, z);
    }
    return finish_estimate(planner, est, stream.end_dwell_s);
}

}  // namespace velkaro
