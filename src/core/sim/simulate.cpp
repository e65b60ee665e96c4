// The whole program's moves in order: runs of feed moves along one row go to the row sweep, every
// other move to the exact single-move sweep. The grid is split into bands of rows, each worked by
// its own thread over all the moves; every cell takes the lowest cut, so the bands give the
// result a single thread would.
#include "core/sim/simulate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>

#include "core/model/event_pump.h"
#include "core/sim/move_sweep.h"
#include "core/sim/row_sweep.h"
#include "core/text/error.h"

namespace velkaro {

// A sim_cell of 0 or below falls through to the picture's cell size, and then to 0.1 mm. For
// example, sim_cell 0 and picture_coile 0.05 give 0.05.
double simulation_cell(const JobParams& p, double picture_coile) {
    if (p.sim_cell > 0) return p.sim_cell;
    if (picture_coile > 0) return picture_coile;
    return 0.1;
}

namespace {

// A move holds only where it ends; where it starts is the previous move's end, or the stream's
// start point for move 0.
PathPoint3 end_of(const MachineMove& m) {
    return {m.x_mm, m.y_mm, m.z_mm};
}

// Works the rows [row_from, row_to) of the field over every move in order.
class BandWorker {
  public:
    // The worker keeps references to the stream, cutter and field, so all three must outlive it.
    // Both sweeps are handed this band's [from_, to_) rows.
    BandWorker(const MoveStream& stream, const SimCutter& cutter, HeightField& field, int row_from,
               int row_to)
        : stream_(stream), cutter_(cutter), field_(field), from_(row_from), to_(row_to), rows_(cutter) {}

    // Runs until the end or until `stop` is set; `progress` is called every few thousand moves
    // with the moves done and may set `stop`.
    template <typename Progress>
    void run(const std::atomic<bool>& stop, Progress progress) {
        const std::vector<MachineMove>& moves = stream_.moves;
        PathPoint3 at{stream_.start_x_mm, stream_.start_y_mm, stream_.start_z_mm};
        // next_report starts at 0, so progress is first called before move 0 and then every 4096
        // moves.
        std::size_t k = 0, next_report = 0;
        while (k < moves.size()) {
            if (k >= next_report) {
                progress(k);
                if (stop.load(std::memory_order_relaxed)) return;
                next_report = k + 4096;
            }
            // A rapid never joins a row run, so every rapid goes through sweep_move, and only
            // there is its removal measured.
            const std::size_t end = row_run_end(at, k);
            if (end > k) {
                path_.clear();
                // The row path begins at the current point and keeps only x and z; every point of
                // the run shares the row's y, at.y.
                path_.push_back({at.x, at.z});
                for (std::size_t m = k; m < end; ++m) path_.push_back({moves[m].x_mm, moves[m].z_mm});
                rows_.sweep(field_, at.y, path_, from_, to_);
                at = end_of(moves[end - 1]);
                k = end;
                continue;
            }
            const PathPoint3 to = end_of(moves[k]);
            const float removed = sweep_move(field_, cutter_, at, to, from_, to_);
            // Each band records a rapid that cuts its own rows, so one rapid can be listed by
            // several workers; carve merges them.
            if (moves[k].rapid && removed > kRapidTolerance) rapids.push_back({k, moves[k].line, removed});
            at = to;
            ++k;
        }
    }

    std::vector<RapidIntoStock> rapids;

  private:
    // The end of the run of feed moves from move k that stay on the row of `at`; k when none.
    std::size_t row_run_end(const PathPoint3& at, std::size_t k) const {
        const std::vector<MachineMove>& moves = stream_.moves;
        std::size_t m = k;
        while (m < moves.size() && !moves[m].rapid && std::fabs(moves[m].y_mm - at.y) <= kRimTolerance) ++m;
        return m;
    }

    const MoveStream& stream_;
    const SimCutter& cutter_;
    HeightField& field_;
    int from_;
    int to_;
    // rows_ and path_ are kept across runs so that their storage is reused.
    RowSweep rows_;
    std::vector<RowPoint> path_;
};

void check_finite(const MoveStream& s) {
    bool finite = std::isfinite(s.start_x_mm) && std::isfinite(s.start_y_mm) && std::isfinite(s.start_z_mm);
    for (const MachineMove& m : s.moves)
        finite = finite && std::isfinite(m.x_mm) && std::isfinite(m.y_mm) && std::isfinite(m.z_mm);
    // Every coordinate of the start point and of each move is checked; one NaN or infinity
    // anywhere fails the whole stream.
    if (!finite) throw Error("The toolpath has a coordinate that is not a number");
}

HeightField field_for(const MoveStream& s, const SimCutter& cutter, double cell, float top) {
    double x0 = s.start_x_mm, x1 = x0, y0 = s.start_y_mm, y1 = y0;
    for (const MachineMove& m : s.moves) {
        x0 = std::min(x0, m.x_mm);
        x1 = std::max(x1, m.x_mm);
        y0 = std::min(y0, m.y_mm);
        y1 = std::max(y1, m.y_mm);
    }
    // The bounds cover the start point and every move's end point; field_over widens them by the
    // radius and refuses grids above kMaxSimCells.
    return field_over(x0, y0, x1, y1, cutter.radius, cell, top, kMaxSimCells);
}

// Cuts every move of `stream` with `cutter` into sim.field and adds its rapids into the stock.
void carve(Simulation& sim, const MoveStream& stream, const SimCutter& cutter, UiPort& ui, int threads,
           std::uint32_t program) {
    const int h = sim.field.height();
    // There are never more bands than threads, and each band has roughly 64 rows or more. For
    // example, h = 200 with 8 threads gives min(8, 3) = 3 bands, and h = 50 gives 1.
    const int bands = std::clamp(threads, 1, std::max(1, h / 64));
    std::vector<BandWorker> workers;
    // All workers are built before any thread starts, and the threads index into this vector, so
    // it must not reallocate.
    workers.reserve(static_cast<std::size_t>(bands));
    // The row bounds are computed in long long so that h * b cannot overflow. For example, h = 200
    // and 3 bands give [0, 66), [66, 133) and [133, 200).
    for (int b = 0; b < bands; ++b)
        workers.emplace_back(stream, cutter, sim.field,
                             static_cast<int>(static_cast<long long>(h) * b / bands),
                             static_cast<int>(static_cast<long long>(h) * (b + 1) / bands));

    std::atomic<bool> stop{false};
    std::vector<std::thread> helpers;
    std::vector<std::exception_ptr> failures(workers.size());
    // Band 0 stays on the calling thread. A helper that throws keeps its exception and sets stop,
    // so the other bands return at their next report check.
    for (std::size_t b = 1; b < workers.size(); ++b)
        helpers.emplace_back([&, b] {
            try {
                workers[b].run(stop, [](std::size_t) {});
            } catch (...) {
                failures[b] = std::current_exception();
                stop = true;
            }
        });
    // stream.moves is not empty here, so total is above 0. Band 0's move count stands for the
    // progress of all bands.
    const double total = static_cast<double>(stream.moves.size());
    ui.gauge_max(1000);
    bool cancelled = false;
    try {
        workers[0].run(stop, [&](std::size_t done) {
            ui.gauge_pos(static_cast<int>(1000 * (static_cast<double>(done) / total)));
            if (ui.process_events()) {
                cancelled = true;
                stop = true;
            }
        });
    } catch (...) {
        stop = true;
        for (std::thread& t : helpers) t.join();
        throw;
    }
    for (std::thread& t : helpers) t.join();
    // A helper's failure is rethrown before a cancel is reported, and the lowest band's failure
    // comes first.
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    if (cancelled) throw_cancelled();
    ui.gauge_pos(1000);

    // A rapid's depth is the most it removes in any band.
    std::vector<RapidIntoStock> rapids;
    for (BandWorker& w : workers) rapids.insert(rapids.end(), w.rapids.begin(), w.rapids.end());
    // Entries are sorted by move and, within a move, deepest first; unique then keeps that first
    // entry. For example, move 12 removing 0.3 mm in one band and 0.5 mm in another becomes one
    // entry of 0.5 mm.
    std::sort(rapids.begin(), rapids.end(), [](const RapidIntoStock& a, const RapidIntoStock& b) {
        return a.move != b.move ? a.move < b.move : a.depth_mm > b.depth_mm;
    });
    rapids.erase(
        std::unique(rapids.begin(), rapids.end(),
                    [](const RapidIntoStock& a, const RapidIntoStock& b) { return a.move == b.move; }),
        rapids.end());
    for (RapidIntoStock& r : rapids) r.program = program;
    // Rapids are appended after those of earlier programs, which keeps sim.rapids in program
    // order.
    sim.rapids.insert(sim.rapids.end(), rapids.begin(), rapids.end());
}

}  // namespace

Simulation simulate(const MoveStream& stream, const SimCutter& cutter, double cell_mm, float stock_top_mm,
                    UiPort& ui, int threads) {
    // This is checked before the grid is built, because the field's bounds start from the moves.
    if (stream.moves.empty()) throw Error("The toolpath has no moves to simulate");
    check_finite(stream);
    Simulation sim;
    sim.cutter = cutter;
    sim.field = field_for(stream, cutter, cell_mm, stock_top_mm);
    carve(sim, stream, cutter, ui, threads, 0);
    return sim;
}

Simulation simulate_programs(const std::vector<MoveStream>& streams, const std::vector<SimCutter>& cutters,
                             double cell_mm, float stock_top_mm, UiPort& ui, int threads) {
    if (streams.empty() || cutters.size() != streams.size()) throw Error("Each program needs its cutter");
    // The bounds start at infinity and minus infinity, so the first stream's points set them.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0, radius = 0;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const MoveStream& s = streams[i];
        if (s.moves.empty()) throw Error("The toolpath has no moves to simulate");
        check_finite(s);
        x0 = std::min(x0, s.start_x_mm);
        x1 = std::max(x1, s.start_x_mm);
        y0 = std::min(y0, s.start_y_mm);
        y1 = std::max(y1, s.start_y_mm);
        for (const MachineMove& m : s.moves) {
            x0 = std::min(x0, m.x_mm);
            x1 = std::max(x1, m.x_mm);
            y0 = std::min(y0, m.y_mm);
            y1 = std::max(y1, m.y_mm);
        }
        // The grid is widened by the largest radius so that every cutter's reach fits.
        radius = std::max(radius, cutters[i].radius);
    }
    Simulation sim;
    sim.cutter = cutters.back();
    sim.field = field_over(x0, y0, x1, y1, radius, cell_mm, stock_top_mm, kMaxSimCells);
    // The programs are carved in order into one field, so each cuts the stock the earlier ones
    // left.
    for (std::size_t i = 0; i < streams.size(); ++i)
        carve(sim, streams[i], cutters[i], ui, threads, static_cast<std::uint32_t>(i));
    return sim;
}

}  // namespace velkaro
