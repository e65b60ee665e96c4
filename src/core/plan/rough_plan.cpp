// The roughing planner. Each row's gouge-free tip heights are found once; every layer then cuts the
// runs of the rows where the tip can go lower than the layer above, at the layer or at the tip
// height, whichever is higher. A column cut in a layer was cut in the layer above at the same
// place, so no plunge enters more than one layer of material.
#include "core/plan/rough_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/model/event_pump.h"
#include "core/plan/plan_cutter.h"
#include "core/plan/rough_rows.h"
#include "core/plan/rough_stock.h"
#include "core/text/error.h"

namespace velkaro {

namespace {

// How far above the stock a rapid descent stops before the plunge, mm.
constexpr double kClearance = 0.5;
// How far the written X and Y may lie from a pixel centre, mm, and more.
constexpr double kWrittenSlack = 0.001;
// How far above its need a piece's path may pass to save a corner, mm.
constexpr double kProfileBand = 0.005;
// Stock this far above the tip's way still counts as cut, mm.
constexpr double kCutTolerance = 0.01;
// How far beyond one layer a way at depth may enter material: the stock model's float precision.
constexpr double kEngagementSlack = 1e-5;

// One row of the roughing: its Y, each column's gouge-free tip height and the highest tip height
// along each step to the next column.
struct Row {
    double y = 0;
    std::vector<double> tip;   // per column
    std::vector<double> step;  // per column but the last
};

struct Rows {
    std::vector<double> x;  // per column, as written
    std::vector<Row> rows;
    std::vector<std::int32_t> index;  // each row's table row
    double deepest = std::numeric_limits<double>::infinity();
};

// The table rows nearest to every multiple of the stepover, each once.
std::vector<std::int32_t> row_indices(const ReliefSurface& s, double stepover) {
    std::vector<std::int32_t> out;
    const double top = (s.height - 1) * s.coile;
    for (std::int64_t k = 0;; ++k) {
        const double y = static_cast<double>(k) * stepover;
        if (y > top + 1e-9) break;
        const auto r = static_cast<std::int32_t>(
            std::clamp(std::lround(y / s.coile), 0L, static_cast<long>(s.height - 1)));
        if (out.empty() || out.back() != r) out.push_back(r);
    }
    return out;
}

Rows find_rows(const TipHeight& th, const RoughSettings& rs, UiPort& ui) {
    const ReliefSurface& s = th.surface();
    Rows out;
    out.x.resize(static_cast<std::size_t>(s.width));
    for (std::int32_t c = 0; c < s.width; ++c) out.x[static_cast<std::size_t>(c)] = written_mm(c * s.coile);
    const std::vector<std::int32_t> indices = row_indices(s, rs.stepover);
    const bool flat = th.cutter().shape == ToolShape::flat || th.cutter().shape == ToolShape::none;
    out.index = indices;
    ui.gauge_max(static_cast<int>(indices.size()));
    for (std::size_t k = 0; k < indices.size(); ++k) {
        ui.gauge_pos(static_cast<int>(k));
        check_cancel(ui);
        Row row;
        row.y = written_mm(indices[k] * s.coile);
        row.step.resize(out.x.size() > 0 ? out.x.size() - 1 : 0);
        if (flat) {
            // The circle widened past the rounding of the written X and Y covers, in every picture
            // row, whole runs of centres: the height along a step is then that of its higher end.
            flat_row_tips(s, th.cutter().radius, th.offset(), kWrittenSlack, indices[k], row.tip);
            for (std::size_t c = 0; c + 1 < out.x.size(); ++c)
                row.step[c] = std::max(row.tip[c], row.tip[c + 1]);
        } else {
            row.tip.resize(out.x.size());
            for (std::size_t c = 0; c < out.x.size(); ++c) row.tip[c] = th.at(out.x[c], row.y);
            // A level move's shortfall at Z 0 is the highest tip height along it.
            for (std::size_t c = 0; c + 1 < out.x.size(); ++c)
                row.step[c] = th.shortfall(TipPoint{out.x[c], row.y, 0}, TipPoint{out.x[c + 1], row.y, 0});
        }
        for (double& t : row.tip) {
            t = written_z_up(t);
            out.deepest = std::min(out.deepest, t);
        }
        out.rows.push_back(std::move(row));
    }
    ui.gauge_pos(static_cast<int>(indices.size()));
    return out;
}

struct Piece {
    std::size_t row = 0;
    std::size_t first = 0;  // columns first..last, inclusive
    std::size_t last = 0;
};

class Planner {
  public:
    Planner(const TipHeight& th, const Rows& rows, const RoughSettings& rs, double layer_step,
            RoughPlan& plan)
        : th_(th),
          rows_(rows),
          rs_(rs),
          layer_step_(layer_step),
          plan_(plan),
          stock_(th.surface(), th.cutter(), rs.top),
          passed_(rows.rows.size(), std::vector<double>(rows.x.size(), rs.top)) {
        cur_ = TipPoint{0, 0, rs.safe_z};
        plan_.path.start_x = 0;
        plan_.path.start_y = 0;
        plan_.path.start_z = rs.safe_z;
    }

    // Cuts one piece, either way round, after the best link from where the tool stands.
    void cut(const Piece& piece, bool forward, double layer) {
        piece_points(piece, forward, layer);
        link(points_.front());
        // A flat cutter's cut along the row is carved at once from its height at every column.
        const bool flat = th_.cutter().shape == ToolShape::flat || th_.cutter().shape == ToolShape::none;
        for (std::size_t i = 1; i < points_.size(); ++i) feed_to(points_[i], rs_.feed, !flat);
        if (flat)
            stock_.cut_row(rows_.index[piece.row], static_cast<std::int32_t>(piece.first),
                           &passed_[piece.row][piece.first], piece.last - piece.first + 1);
        ++plan_.pieces;
    }

    const TipPoint& at() const { return cur_; }

    // Where cutting the piece that way round would start.
    TipPoint start_of(const Piece& piece, bool forward, double layer) const {
        const Row& row = rows_.rows[piece.row];
        const std::size_t c = forward ? piece.first : piece.last;
        return TipPoint{rows_.x[c], row.y, need(row, c, piece, layer)};
    }

    // True when the tool can reach b from where it stands without lifting.
    bool reaches_at_depth(const TipPoint& b) const {
        const TipPoint& a = cur_;
        if (a.z >= rs_.safe_z) return false;
        if (!(th_.shortfall(a, b) > kGougeSlack) && way_at_depth(a, b)) return true;
        const double level = std::max(a.z, b.z);
        return level < rs_.safe_z && !(highest_tip(a, b) > level + kGougeSlack) &&
               way_at_depth(TipPoint{a.x, a.y, level}, TipPoint{b.x, b.y, level});
    }

  private:
    // The highest tip height along the level move from a to b.
    double highest_tip(const TipPoint& a, const TipPoint& b) const {
        return th_.shortfall(TipPoint{a.x, a.y, 0}, TipPoint{b.x, b.y, 0});
    }

    // The height a piece's path needs at its k-th column: the layer, and on the steps to either
    // neighbour within the piece the highest tip height along the step, so that a straight move
    // between two columns at or above their needs keeps the rule all along.
    // No lower than one layer below where the layer above passed the same column either: the
    // cutter then never enters more than one layer of material.
    double need(const Row& row, std::size_t c, const Piece& piece, double layer) const {
        double z = std::max({layer, row.tip[c], passed_[piece.row][c] - layer_step_});
        if (c > piece.first) z = std::max(z, row.step[c - 1]);
        if (c < piece.last) z = std::max(z, row.step[c]);
        return written_z_up(z);
    }

    // The piece's path: straight moves that lie at or above every column's need and no more than
    // kProfileBand above it, each as long as that allows (few corners for the controller to slow
    // down at), found in one pass by narrowing the slopes that fit.
    void piece_points(const Piece& piece, bool forward, double layer) {
        const Row& row = rows_.rows[piece.row];
        const std::size_t n = piece.last - piece.first + 1;
        auto column = [&](std::size_t k) { return forward ? piece.first + k : piece.last - k; };
        needs_.resize(n);
        for (std::size_t k = 0; k < n; ++k) needs_[k] = need(row, column(k), piece, layer);
        points_.clear();
        std::size_t a = 0;
        double za = needs_[0];
        points_.push_back(TipPoint{rows_.x[column(0)], row.y, za});
        double lo = -std::numeric_limits<double>::infinity(), hi = -lo, s = 0;
        auto along = [&](std::size_t k) { return std::abs(rows_.x[column(k)] - rows_.x[column(a)]); };
        for (std::size_t k = 1; k < n; ++k) {
            const double d = along(k);
            const double l = std::max(lo, (needs_[k] - za) / d),
                         h = std::min(hi, (needs_[k] + kProfileBand - za) / d);
            if (l <= h) {
                lo = l;
                hi = h;
                continue;
            }
            // Column k does not fit: the move ends at k - 1, as close to its need as the slopes allow.
            const double back = along(k - 1);
            s = std::clamp((needs_[k - 1] - za) / back, lo, hi);
            za = written_z_up(std::max(za + s * back, needs_[k - 1]));
            a = k - 1;
            points_.push_back(TipPoint{rows_.x[column(a)], row.y, za});
            lo = (needs_[k] - za) / along(k);
            hi = (needs_[k] + kProfileBand - za) / along(k);
        }
        if (a + 1 < n) {
            const double back = along(n - 1);
            s = std::clamp((needs_[n - 1] - za) / back, lo, hi);
            points_.push_back(TipPoint{rows_.x[column(n - 1)], row.y,
                                       written_z_up(std::max(za + s * back, needs_[n - 1]))});
        }
        // Where the path passes each column, for the layer below.
        std::vector<double>& passed = passed_[piece.row];
        std::size_t v = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const double x = rows_.x[column(k)];
            while (v + 1 < points_.size() &&
                   std::abs(points_[v + 1].x - points_[0].x) < std::abs(x - points_[0].x))
                ++v;
            const TipPoint& p = points_[v];
            const TipPoint& q = v + 1 < points_.size() ? points_[v + 1] : points_[v];
            const double t = q.x == p.x ? 0 : (x - p.x) / (q.x - p.x);
            passed[column(k)] = p.z + t * (q.z - p.z);
        }
    }

    void feed_to(const TipPoint& p, std::int32_t feed, bool carve = true) {
        if (p.x == cur_.x && p.y == cur_.y && p.z == cur_.z) return;
        if (carve) stock_.cut(cur_, p);
        plan_.path.moves.push_back(PlanMove{p.x, p.y, p.z, feed});
        cur_ = p;
    }

    void rapid_to(const TipPoint& p) {
        if (p.x == cur_.x && p.y == cur_.y && p.z == cur_.z) return;
        plan_.path.moves.push_back(PlanMove{p.x, p.y, p.z, 0});
        cur_ = p;
    }

    // A way at depth goes over material cut to the tip's height, and nowhere within the cutter's
    // reach does it enter more than one layer.
    bool way_at_depth(const TipPoint& a, const TipPoint& b) const {
        const double coile = th_.surface().coile;
        return stock_.way_is_cut(a, b, 0.75 * coile, kCutTolerance) &&
               stock_.way_is_cut(a, b, th_.cutter().radius, layer_step_ + kEngagementSlack);
    }

    // The ways from the tool to b: straight at depth, level at depth then a plunge, or up to the
    // safe height, across, down at rapid to just above the stock and a plunge. The fastest of
    // those that keep the rule and only cross material already cut wins.
    void link(const TipPoint& b) {
        const TipPoint a = cur_;
        if (a.x == b.x && a.y == b.y && a.z == b.z) return;
        std::vector<PlanMove> best;
        double best_s = std::numeric_limits<double>::infinity();
        bool best_down = false;
        auto consider = [&](std::vector<PlanMove> moves, bool down) {
            const double s = plan_seconds(rs_.machine, a.x, a.y, a.z, moves);
            if (s < best_s) {
                best_s = s;
                best = std::move(moves);
                best_down = down;
            }
        };
        const bool at_safe = a.z >= rs_.safe_z;
        if (!at_safe && !(th_.shortfall(a, b) > kGougeSlack) && way_at_depth(a, b))
            consider({PlanMove{b.x, b.y, b.z, rs_.feed}}, true);
        const double level = std::max(a.z, b.z);
        const TipPoint a_level{a.x, a.y, level}, b_level{b.x, b.y, level};
        if (!at_safe && level < rs_.safe_z && b.z < level && !(highest_tip(a, b) > level + kGougeSlack) &&
            way_at_depth(a_level, b_level)) {
            std::vector<PlanMove> moves;
            if (level > a.z) moves.push_back(PlanMove{a.x, a.y, level, rs_.feed});
            moves.push_back(PlanMove{b.x, b.y, level, rs_.feed});
            moves.push_back(PlanMove{b.x, b.y, b.z, rs_.plunge});
            consider(std::move(moves), true);
        }
        {
            std::vector<PlanMove> moves;
            if (!at_safe) moves.push_back(PlanMove{a.x, a.y, rs_.safe_z, 0});
            moves.push_back(PlanMove{b.x, b.y, std::max(a.z, rs_.safe_z), 0});
            const double above = written_z_up(
                stock_.highest(b.x, b.y, th_.cutter().radius + th_.surface().coile) + kClearance);
            const double down = std::max(b.z, std::min(above, rs_.safe_z));
            if (down < rs_.safe_z) moves.push_back(PlanMove{b.x, b.y, down, 0});
            if (b.z < down) moves.push_back(PlanMove{b.x, b.y, b.z, rs_.plunge});
            consider(std::move(moves), false);
        }
        for (const PlanMove& m : best) {
            if (m.rapid())
                rapid_to(TipPoint{m.x, m.y, m.z});
            else
                feed_to(TipPoint{m.x, m.y, m.z}, m.feed);
        }
        if (best_down)
            ++plan_.links_down;
        else
            ++plan_.lifts;
    }

    const TipHeight& th_;
    const Rows& rows_;
    const RoughSettings& rs_;
    double layer_step_;
    RoughPlan& plan_;
    RoughStock stock_;
    TipPoint cur_;
    std::vector<std::vector<double>> passed_;  // per row and column: the tip's height there so far
    std::vector<TipPoint> points_;
    std::vector<double> needs_;
};

// The runs of each row where the tip can go below `above`, in row order.
std::vector<Piece> layer_pieces(const Rows& rows, double above) {
    std::vector<Piece> out;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        const std::vector<double>& tip = rows.rows[r].tip;
        for (std::size_t c = 0; c < tip.size();) {
            if (!(tip[c] < above - 1e-9)) {
                ++c;
                continue;
            }
            Piece p{r, c, c};
            while (p.last + 1 < tip.size() && tip[p.last + 1] < above - 1e-9) ++p.last;
            out.push_back(p);
            c = p.last + 1;
        }
    }
    return out;
}

double squared_distance(const TipPoint& a, double x, double y) {
    return (a.x - x) * (a.x - x) + (a.y - y) * (a.y - y);
}

void cut_layer_rows(Planner& planner, const Rows& rows, std::vector<Piece> pieces, double layer, bool rows_up,
                    bool& forward) {
    if (!rows_up)
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const Piece& a, const Piece& b) { return a.row > b.row; });
    for (std::size_t i = 0; i < pieces.size();) {
        std::size_t j = i;
        while (j < pieces.size() && pieces[j].row == pieces[i].row) ++j;
        if (forward)
            for (std::size_t k = i; k < j; ++k) planner.cut(pieces[k], true, layer);
        else
            for (std::size_t k = j; k-- > i;) planner.cut(pieces[k], false, layer);
        forward = !forward;
        i = j;
    }
    (void)rows;
}

// Candidates nearer than this many stepovers plus the cutter's diameter are tried for a link at
// depth before the nearest piece is taken.
constexpr double kReachInStepovers = 2;

void cut_layer_nearest(Planner& planner, const Rows& rows, const RoughSettings& rs, std::vector<Piece> pieces,
                       double layer) {
    std::vector<bool> done(pieces.size(), false);
    struct Candidate {
        double d2;
        std::size_t piece;
        bool forward;
    };
    std::vector<Candidate> candidates;
    const double reach = kReachInStepovers * rs.stepover + rs.tool.diameter;
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        const TipPoint& at = planner.at();
        candidates.clear();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (done[i]) continue;
            const double y = rows.rows[pieces[i].row].y;
            candidates.push_back(Candidate{squared_distance(at, rows.x[pieces[i].first], y), i, true});
            candidates.push_back(Candidate{squared_distance(at, rows.x[pieces[i].last], y), i, false});
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.d2 < b.d2; });
        // The nearest piece the tool reaches without lifting, else the nearest piece.
        Candidate chosen = candidates.front();
        for (const Candidate& c : candidates) {
            if (c.d2 > reach * reach) break;
            if (planner.reaches_at_depth(planner.start_of(pieces[c.piece], c.forward, layer))) {
                chosen = c;
                break;
            }
        }
        done[chosen.piece] = true;
        planner.cut(pieces[chosen.piece], chosen.forward, layer);
    }
}

RoughPlan plan_rows(const TipHeight& th, const Rows& rows, const RoughSettings& rs, UiPort& ui,
                    RoughOrder order) {
    RoughPlan plan;
    plan.order = order;
    if (rows.rows.empty() || !(rows.deepest < rs.top - 1e-9)) return plan;
    // Layers on the written precision, never more than a stepdown apart.
    const double stepdown = std::max(0.001, std::floor(rs.stepdown * 1000 + 1e-6) / 1000);
    const double top = written_z_up(rs.top);
    const auto layers = static_cast<std::int32_t>(std::ceil((top - rows.deepest) / stepdown - 1e-9));
    Planner planner(th, rows, rs, stepdown, plan);
    bool forward = true;
    for (std::int32_t k = 1; k <= layers; ++k) {
        check_cancel(ui);
        const double above = written_mm(top - (k - 1) * stepdown);
        const double layer = written_mm(top - k * stepdown);
        std::vector<Piece> pieces = layer_pieces(rows, above);
        if (pieces.empty()) continue;
        ++plan.layers;
        if (order == RoughOrder::rows)
            cut_layer_rows(planner, rows, std::move(pieces), layer, k % 2 == 1, forward);
        else
            cut_layer_nearest(planner, rows, rs, std::move(pieces), layer);
    }
    plan.deepest = rows.deepest;
    plan.seconds =
        plan_seconds(rs.machine, plan.path.start_x, plan.path.start_y, plan.path.start_z, plan.path.moves);
    return plan;
}

void check_settings(const RoughSettings& rs) {
    if (!(rs.safe_z > rs.top)) throw Error("The safe height must lie above the stock's top for roughing");
    if (!(rs.stepdown > 0) || !(rs.stepover > 0) || !(rs.tool.diameter > 0))
        throw Error("The roughing needs a layer depth, a stepover and a cutter diameter above 0");
}

}  // namespace

RoughSettings rough_settings(const JobParams& p) {
    RoughSettings rs;
    rs.tool = p.rough_tool;
    rs.stepdown = p.rough_stepdown;
    rs.stepover =
        p.rough_stepover_percent ? p.rough_stepover / 100 * p.rough_tool.diameter : p.rough_stepover;
    rs.leave = p.rough_leave;
    rs.feed = p.rough_feed;
    rs.plunge = p.rough_plunge;
    rs.safe_z = p.z_wysnad;
    rs.machine = p.machine;
    return rs;
}

RoughPlan plan_roughing(const ReliefSurface& surface, const RoughSettings& rs, UiPort& ui, RoughOrder order) {
    check_settings(rs);
    const TipHeight th(surface, cutter_form(rs.tool), rs.leave);
    const Rows rows = find_rows(th, rs, ui);
    return plan_rows(th, rows, rs, ui, order);
}

RoughPlan plan_roughing(const ReliefSurface& surface, const RoughSettings& rs, UiPort& ui) {
    check_settings(rs);
    const TipHeight th(surface, cutter_form(rs.tool), rs.leave);
    const Rows rows = find_rows(th, rs, ui);
    RoughPlan best = plan_rows(th, rows, rs, ui, RoughOrder::rows);
    RoughPlan other = plan_rows(th, rows, rs, ui, RoughOrder::nearest);
    if (other.seconds < best.seconds) best = std::move(other);
    return best;
}

}  // namespace velkaro
