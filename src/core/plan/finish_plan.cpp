// Finishing rows: sampled at the gouge-free tip height, merged where straight, checked and mended
// move by move at the coordinates the file will hold, then lifted over the top where that is faster.
#include "core/plan/finish_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/io/work_threads.h"
#include "core/machine/time_model.h"
#include "core/model/event_pump.h"
#include "core/plan/finish_check.h"

namespace velkaro {

namespace {

constexpr double kGrid = 1000;  // written coordinates have three decimals
// The dip a move may keep at its written coordinates; a hair under the rule's slack, for the
// surface's 4-byte values.
constexpr double kCheckedSlack = kGougeSlack - 1e-5;
// How much wider than the cutter the planning looks, mm.
constexpr double kRimMargin = 1e-6;
// How often a move is halved at most before it goes over the top.
constexpr int kDeepestSplit = 40;
// How far a merged point may lie off its move without a tolerance set: under the gouge slack, so
// a point dropped above its move needs no mend, and a point below leaves that much at most. The
// tip heights of a plane already wiggle by a few thousandths from pixel centre to centre.
constexpr double kDefaultTolerance = 0.004;

// S between the pixel centres: the bilinear blend of the four around (x, y), clamped to the surface.
double blended_surface(const ReliefSurface& s, double x, double y) {
    const double u = std::clamp(x / s.coile, 0.0, s.width - 1.0),
                 v = std::clamp(y / s.coile, 0.0, s.height - 1.0);
    const auto c0 = static_cast<std::int32_t>(u), r0 = static_cast<std::int32_t>(v);
    const std::int32_t c1 = std::min(c0 + 1, s.width - 1), r1 = std::min(r0 + 1, s.height - 1);
    const double fu = u - c0, fv = v - r0;
    const double low = s.at(c0, r0) * (1 - fu) + s.at(c1, r0) * fu;
    const double high = s.at(c0, r1) * (1 - fu) + s.at(c1, r1) * fu;
    return low * (1 - fv) + high * fv;
}

// TipHeight::at for a ball, row by row of pixel centres over only the columns within reach, with
// the ball's height written out: the finish asks it at every pixel of every row.
double ball_at(const TipHeight& tip, double x, double y) {
    const ReliefSurface& s = tip.surface();
    const double r = tip.cutter().radius, r2 = r * r, coile = s.coile, offset = tip.offset();
    const auto r0 = static_cast<std::int32_t>(std::max(0.0, std::ceil((y - r) / coile - 1e-9)));
    const auto r1 = static_cast<std::int32_t>(std::min(s.height - 1.0, std::floor((y + r) / coile + 1e-9)));
    double best = -std::numeric_limits<double>::infinity();
    for (std::int32_t row = r0; row <= r1; ++row) {
        const double dy = row * coile - y, rest = r2 - dy * dy;
        if (rest < 0) continue;
        const double reach = std::sqrt(rest) + 1e-9;
        const auto c0 = static_cast<std::int32_t>(std::max(0.0, std::ceil((x - reach) / coile)));
        const auto c1 = static_cast<std::int32_t>(std::min(s.width - 1.0, std::floor((x + reach) / coile)));
        const float* z = s.z.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(s.width);
        for (std::int32_t c = c0; c <= c1; ++c) {
            const double dx = c * coile - x;
            const double need = z[c] - r + std::sqrt(std::max(0.0, rest - dx * dx));
            if (need > best) best = need;
        }
    }
    return best + offset;
}

// Z of the tip at (x, y): the gouge-free height, but never below S blended between the pixel
// centres, so that a pointed cutter does not dig between centres a flat surface runs through.
double tip_z(const TipHeight& tip, double x, double y, double top) {
    const double z = tip.cutter().shape == ToolShape::ball ? ball_at(tip, x, y) : tip.at(x, y);
    const double blend = blended_surface(tip.surface(), x, y) + tip.offset();
    return grid_mm(std::isfinite(z) ? std::max(z, blend) : std::max(top, blend), true);
}

// A point on the grid: X and Y the nearest, Z at or above both `z` and the tip height there.
TipPoint on_grid(const TipHeight& tip, const TipPoint& p, double top) {
    TipPoint g{grid_mm(p.x), grid_mm(p.y), 0};
    g.z = std::max(grid_mm(p.z, true), tip_z(tip, g.x, g.y, top));
    return g;
}

// Builds the feed path point by point, each move checked and mended.
class FeedPath {
  public:
    FeedPath(const TipHeight& tip, double top) : tip_(tip), top_(top) {}

    std::vector<TipPoint> points;

    // The path's next point, reached by moves that keep the rule.
    void to(const TipPoint& b) {
        if (points.empty()) {
            points.push_back(b);
            return;
        }
        const TipPoint a = points.back();
        if (a.x == b.x && a.y == b.y && a.z == b.z) return;
        safe(a, b, 0);
    }

  private:
    // Appends b, with points between a and b where the straight move would dip: each at the
    // tip height of its own position (on the grid), halving the move until every part keeps the rule.
    void safe(const TipPoint& a, const TipPoint& b, int depth) {
        if (!move_dips(tip_, a, b, kCheckedSlack)) {
            points.push_back(b);
            return;
        }
        const TipPoint m = on_grid(tip_, TipPoint{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}, top_);
        if (depth >= kDeepestSplit || (m.x == a.x && m.y == a.y) || (m.x == b.x && m.y == b.y)) {
            over(a, b);
            return;
        }
        safe(a, m, depth + 1);
        safe(m, b, depth + 1);
    }

    // The last resort for a move a few grid steps long across a jump of the tip height (a ball's
    // equator passing a wall's edge): up at a, across level, down at b, the level raised until
    // the move across keeps the rule.
    void over(const TipPoint& a, const TipPoint& b) {
        double level = std::max(a.z, b.z);
        for (int i = 0; i < 8; ++i) {
            const double dip = move_shortfall(tip_, TipPoint{a.x, a.y, level}, TipPoint{b.x, b.y, level});
            if (!(dip > kCheckedSlack)) break;
            level = grid_mm(level + dip, true);
        }
        if (level > a.z) points.push_back(TipPoint{a.x, a.y, level});
        if (level > b.z) points.push_back(TipPoint{b.x, b.y, level});
        points.push_back(b);
    }

    const TipHeight& tip_;
    double top_;
};

// The points of one row kept after merging: each dropped point lies within `tolerance` in Z of
// the move that passes it. `line` holds the row's samples in walking order.
void merge_row(const std::vector<TipPoint>& line, bool along_x, double tolerance,
               std::vector<TipPoint>& kept) {
    kept.clear();
    if (line.empty()) return;
    kept.push_back(line.front());
    std::size_t anchor = 0;
    double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
    for (std::size_t i = anchor + 1; i < line.size(); ++i) {
        const TipPoint& a = line[anchor];
        const double t = std::fabs(along_x ? line[i].x - a.x : line[i].y - a.y);
        const double slope = (line[i].z - a.z) / t;
        if (slope < lo || slope > hi) {
            // The move from the anchor cannot reach this point: end it at the one before.
            anchor = i - 1;
            kept.push_back(line[anchor]);
            lo = -std::numeric_limits<double>::infinity();
            hi = std::numeric_limits<double>::infinity();
            --i;
            continue;
        }
        lo = std::max(lo, (line[i].z - tolerance - a.z) / t);
        hi = std::min(hi, (line[i].z + tolerance - a.z) / t);
    }
    if (line.size() > 1) kept.push_back(line.back());
}

// Positions along a row of `count` pixel centres `coile` apart: the centres themselves, or for a
// cutter narrower than a pixel, positions half its diameter apart.
std::vector<double> samples(std::int32_t count, double coile, double radius) {
    if (radius < coile) return finish_row_positions((count - 1) * coile, radius);
    std::vector<double> at(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) at[static_cast<std::size_t>(i)] = grid_mm(i * coile);
    return at;
}

// Rows planned a batch at a time, the batch split between the work threads; each row's points
// are checked from its own first point, and the moves between rows on the calling thread, so the
// path is the same for any number of threads.
constexpr int kRowBatch = 64;

struct Sweep {
    const TipHeight& tip;
    const FinishSetup& setup;
    UiPort& ui;
    FeedPath& path;
    std::size_t& row_count;
    int threads;

    // One row at `v` across, walked forward (from 0) or back: its samples at the tip height,
    // merged, each move checked and split where it would dip.
    void plan_row(bool along_x, double v, bool forward, const std::vector<double>& us, double tolerance,
                  std::vector<TipPoint>& line, std::vector<TipPoint>& kept, FeedPath& row) const {
        for (std::size_t i = 0; i < us.size(); ++i) {
            const double u = us[forward ? i : us.size() - 1 - i];
            const double x = along_x ? u : v, y = along_x ? v : u;
            line[i] = TipPoint{x, y, tip_z(tip, x, y, setup.top)};
        }
        merge_row(line, along_x, tolerance, kept);
        for (const TipPoint& p : kept) row.to(p);
    }

    // Rows along X (or along Y) at the positions `across`, in that order, the first walked
    // forward (from 0) when `forward`.
    void run(bool along_x, const std::vector<double>& across, bool forward) {
        const ReliefSurface& s = tip.surface();
        const std::vector<double> us = samples(along_x ? s.width : s.height, s.coile, tip.cutter().radius);
        const double tolerance = setup.tolerance > 0 ? setup.tolerance : kDefaultTolerance;
        std::vector<FeedPath> rows;
        for (std::size_t first = 0; first < across.size(); first += kRowBatch) {
            const std::size_t count = std::min<std::size_t>(kRowBatch, across.size() - first);
            rows.clear();
            for (std::size_t k = 0; k < count; ++k) rows.emplace_back(tip, setup.top);
            split_rows(static_cast<int>(count), threads, [&](int from, int to) {
                std::vector<TipPoint> line(us.size()), kept;
                for (int k = from; k < to; ++k) {
                    const std::size_t index = first + static_cast<std::size_t>(k);
                    plan_row(along_x, across[index], forward == (index % 2 == 0), us, tolerance, line, kept,
                             rows[static_cast<std::size_t>(k)]);
                }
            });
            for (const FeedPath& row : rows) {
                if (row.points.empty()) continue;
                path.to(row.points.front());
                path.points.insert(path.points.end(), row.points.begin() + 1, row.points.end());
            }
            row_count += count;
            ui.gauge_pos(static_cast<int>(std::min<std::size_t>(row_count, 1u << 30)));
            check_cancel(ui);
        }
    }
};

// Moves of a stretch of feed moves from rest to rest, for the time model.
double stretch_time(const MoveStream& stream, const MachineProfile& machine) {
    return estimate_time(stream, machine).total_s;
}

}  // namespace

double grid_mm(double v, bool up) {
    const double scaled = v * kGrid;
    // A value a rounding error above a grid line stays on it.
    return (up ? std::ceil(scaled - 1e-6) : std::nearbyint(scaled)) / kGrid;
}

double finish_row_distance(const CutterChoice& cutter, double scallop, double stepover) {
    if (stepover > 0) return stepover;
    const double r = cutter.diameter / 2;
    switch (cutter.shape) {
        case ToolShape::ball:
            if (scallop >= r) return cutter.diameter;
            return 2 * std::sqrt(2 * r * scallop - scallop * scallop);
        case ToolShape::v:
            return std::min(cutter.diameter, 2 * scallop * std::tan(cutter.angle_deg * M_PI / 360));
        case ToolShape::flat:
        case ToolShape::none:
            break;
    }
    return cutter.diameter / 2;
}

std::vector<double> finish_row_positions(double length, double distance) {
    std::vector<double> at;
    if (!(length > 0) || !(distance > 0)) {
        at.push_back(0);
        return at;
    }
    // Nothing finer than the grid; a gap the grid's rounding widens beyond the distance takes
    // one position more.
    distance = std::max(distance, 1 / kGrid);
    for (double n = std::max(1.0, std::ceil(length / distance - 1e-9));; ++n) {
        at.clear();
        at.reserve(static_cast<std::size_t>(n) + 1);
        bool within = true;
        for (double i = 0; i <= n; ++i) {
            at.push_back(grid_mm(length * i / n));
            if (i > 0 && at.back() - at[at.size() - 2] > distance + 1e-9) within = false;
        }
        if (within || distance <= 1 / kGrid) return at;
    }
}

FinishPath plan_finish(const TipHeight& exact, const FinishSetup& setup, UiPort& ui) {
    // A hair wider than the cutter: a pixel centre at exactly its radius from a point on the grid
    // (0.8 and 0.6 mm off a 1 mm radius) may compute a rounding error outside it, yet the rim
    // touches it.
    CutterForm wider = exact.cutter();
    wider.radius += kRimMargin;
    const TipHeight tip(exact.surface(), wider, exact.offset());
    FinishPath result;
    const ReliefSurface& s = tip.surface();
    if (s.width <= 0 || s.height <= 0) return result;
    const double x_end = grid_mm((s.width - 1) * s.coile), y_end = grid_mm((s.height - 1) * s.coile);
    const bool rows = setup.pattern != FinishPattern::columns;
    const bool columns = setup.pattern != FinishPattern::rows;
    std::vector<double> row_at = finish_row_positions(y_end, setup.row_distance);
    std::vector<double> column_at = finish_row_positions(x_end, setup.row_distance);
    const std::size_t total = (rows ? row_at.size() : 0) + (columns ? column_at.size() : 0);
    if (total > kFinishRowWarning)
        ui.message("The finish needs " + std::to_string(total) +
                   " rows; it may take very long to make and to run");
    ui.gauge_max(static_cast<int>(std::min<std::size_t>(total, 1u << 30)));

    FeedPath path(tip, setup.top);
    std::size_t count = 0;
    Sweep sweep{tip, setup, ui, path, count, work_threads()};
    if (rows) sweep.run(true, row_at, true);
    if (columns) {
        // Columns start where the rows ended: at the far X when an odd number of rows was cut.
        const bool from_right = rows && row_at.size() % 2 == 1;
        if (from_right) std::reverse(column_at.begin(), column_at.end());
        const bool up = !rows;
        sweep.run(false, column_at, up);
    }
    result.rows = count;

    // The moves: down from the travel height, the feed path with stretches over the top lifted
    // where the machine is faster that way, and up again.
    const std::vector<TipPoint>& pts = path.points;
    if (pts.empty()) return result;
    const double travel = std::max(setup.safe_z, setup.top + kFinishClearance);
    const double brush = setup.top - kGougeSlack;
    auto descend = [&](const TipPoint& p) {
        result.moves.push_back(FinishMove{TipPoint{p.x, p.y, travel}, true});
        const double stop = std::max(p.z, setup.top) + kFinishClearance;
        if (stop < travel) result.moves.push_back(FinishMove{TipPoint{p.x, p.y, stop}, true});
        result.moves.push_back(FinishMove{p, false});
    };
    descend(pts.front());
    MoveStream cut, lift;
    cut.settings = lift.settings = {MoveSetting{setup.feed, 0}};
    for (std::size_t i = 1; i < pts.size();) {
        if (setup.skip_top && pts[i - 1].z >= brush && pts[i].z >= brush) {
            // The stretch from i - 1 to j only brushes the top.
            std::size_t j = i;
            while (j + 1 < pts.size() && pts[j + 1].z >= brush) ++j;
            const TipPoint& a = pts[i - 1];
            const TipPoint& b = pts[j];
            cut.moves.clear();
            cut.start_x_mm = lift.start_x_mm = a.x;
            cut.start_y_mm = lift.start_y_mm = a.y;
            cut.start_z_mm = lift.start_z_mm = a.z;
            for (std::size_t k = i; k <= j; ++k)
                cut.moves.push_back(MachineMove{pts[k].x, pts[k].y, pts[k].z, 0, 0, 0, 0});
            const double stop = std::max(b.z, setup.top) + kFinishClearance;
            lift.moves = {MachineMove{a.x, a.y, travel, 0, 0, 1, 0},
                          MachineMove{b.x, b.y, travel, 0, 0, 1, 0}, MachineMove{b.x, b.y, stop, 0, 0, 1, 0},
                          MachineMove{b.x, b.y, b.z, 0, 0, 0, 0}};
            if (stretch_time(lift, setup.machine) < stretch_time(cut, setup.machine)) {
                result.moves.push_back(FinishMove{TipPoint{a.x, a.y, travel}, true});
                descend(b);
                ++result.lifts;
            } else {
                for (std::size_t k = i; k <= j; ++k) result.moves.push_back(FinishMove{pts[k], false});
            }
            i = j + 1;
            continue;
        }
        result.moves.push_back(FinishMove{pts[i], false});
        ++i;
    }
    result.moves.push_back(FinishMove{TipPoint{pts.back().x, pts.back().y, travel}, true});
    return result;
}

}  // namespace velkaro
