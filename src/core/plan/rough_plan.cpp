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
#include "core/plan/rough_stock.h"
#include "core/text/error.h"

namespace velkaro {

namespace {

// How far above the stock a rapid descent stops before the plunge, mm.
constexpr double kClearance = 0.5;
// Stock this far above the tip's way still counts as cut, mm.
constexpr double kCutTolerance = 0.01;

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
    ui.gauge_max(static_cast<int>(indices.size()));
    for (std::size_t k = 0; k < indices.size(); ++k) {
        ui.gauge_pos(static_cast<int>(k));
        check_cancel(ui);
        Row row;
        row.y = written_mm(indices[k] * s.coile);
        row.tip.resize(out.x.size());
        for (std::size_t c = 0; c < out.x.size(); ++c) {
            row.tip[c] = written_z_up(th.at(out.x[c], row.y));
            out.deepest = std::min(out.deepest, row.tip[c]);
        }
        row.step.resize(out.x.size() > 0 ? out.x.size() - 1 : 0);
        // A level move's shortfall at Z 0 is the highest tip height along it.
        for (std::size_t c = 0; c + 1 < out.x.size(); ++c)
            row.step[c] = th.shortfall(TipPoint{out.x[c], row.y, 0}, TipPoint{out.x[c + 1], row.y, 0});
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
    Planner(const TipHeight& th, const Rows& rows, const RoughSettings& rs, RoughPlan& plan)
        : th_(th), rows_(rows), rs_(rs), plan_(plan), stock_(th.surface(), th.cutter(), rs.top) {
        cur_ = TipPoint{0, 0, rs.safe_z};
        plan_.path.start_x = 0;
        plan_.path.start_y = 0;
        plan_.path.start_z = rs.safe_z;
    }

    // Cuts one piece, either way round, after the best link from where the tool stands.
    void cut(const Piece& piece, bool forward, double layer) {
        piece_points(piece, forward, layer);
        link(points_.front());
        for (std::size_t i = 1; i < points_.size(); ++i) feed_to(points_[i], rs_.feed);
        ++plan_.pieces;
    }

    const TipPoint& at() const { return cur_; }

  private:
    TipPoint column_point(const Row& row, std::size_t c, double layer) const {
        return TipPoint{rows_.x[c], row.y, written_z_up(std::max(layer, row.tip[c]))};
    }

    // The highest tip height along the level move from a to b.
    double highest_tip(const TipPoint& a, const TipPoint& b) const {
        return th_.shortfall(TipPoint{a.x, a.y, 0}, TipPoint{b.x, b.y, 0});
    }

    // Appends the way from a to b (b included) that keeps the rule at the written precision.
    void safe_step(const TipPoint& a, const TipPoint& b) {
        if (!(th_.shortfall(a, b) > kGougeSlack)) {
            points_.push_back(b);
            return;
        }
        inserted_.clear();
        th_.safe_path(a, b, kGougeSlack / 2, inserted_);
        for (std::size_t i = 0; i + 1 < inserted_.size(); ++i) {
            TipPoint& q = inserted_[i];
            q.x = written_mm(q.x);
            q.y = written_mm(q.y);
            q.z = written_z_up(std::max(q.z, th_.at(q.x, q.y)));
        }
        TipPoint from = a;
        for (const TipPoint& q : inserted_) {
            if (th_.shortfall(from, q) > kGougeSlack) {
                // Rounding broke it: rise, go across level above everything, go down.
                const double top = written_z_up(std::max({from.z, q.z, highest_tip(from, q)}));
                if (top > from.z) points_.push_back(TipPoint{from.x, from.y, top});
                if (top > q.z) points_.push_back(TipPoint{q.x, q.y, top});
            }
            points_.push_back(q);
            from = q;
        }
    }

    void piece_points(const Piece& piece, bool forward, double layer) {
        const Row& row = rows_.rows[piece.row];
        points_.clear();
        const std::size_t begin = forward ? piece.first : piece.last;
        const std::size_t end = forward ? piece.last : piece.first;
        TipPoint prev = column_point(row, begin, layer);
        points_.push_back(prev);
        for (std::size_t c = begin; c != end;) {
            const std::size_t next_c = forward ? c + 1 : c - 1;
            const TipPoint next = column_point(row, next_c, layer);
            if (std::min(prev.z, next.z) >= row.step[std::min(c, next_c)] - kGougeSlack)
                points_.push_back(next);
            else
                safe_step(prev, next);
            prev = next;
            c = next_c;
        }
        merge_straight_runs();
    }

    // Drops every point that lies on the straight move between its neighbours.
    void merge_straight_runs() {
        if (points_.size() < 3) return;
        std::size_t kept = 1;
        for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
            const TipPoint& a = points_[kept - 1];
            const TipPoint& b = points_[i];
            const TipPoint& c = points_[i + 1];
            const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
            const double vx = c.x - b.x, vy = c.y - b.y, vz = c.z - b.z;
            const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
            const bool straight = cx * cx + cy * cy + cz * cz < 1e-18 && ux * vx + uy * vy + uz * vz > 0;
            if (!straight) points_[kept++] = b;
        }
        points_[kept++] = points_.back();
        points_.resize(kept);
    }

    void feed_to(const TipPoint& p, std::int32_t feed) {
        if (p.x == cur_.x && p.y == cur_.y && p.z == cur_.z) return;
        stock_.cut(cur_, p);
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
               stock_.way_is_cut(a, b, th_.cutter().radius, rs_.stepdown - kCutTolerance);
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
    RoughPlan& plan_;
    RoughStock stock_;
    TipPoint cur_;
    std::vector<TipPoint> points_;
    std::vector<TipPoint> inserted_;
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

void cut_layer_nearest(Planner& planner, const Rows& rows, std::vector<Piece> pieces, double layer) {
    std::vector<bool> done(pieces.size(), false);
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        const TipPoint& at = planner.at();
        double best = std::numeric_limits<double>::infinity();
        std::size_t best_i = 0;
        bool best_forward = true;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (done[i]) continue;
            const double y = rows.rows[pieces[i].row].y;
            const double d_first = squared_distance(at, rows.x[pieces[i].first], y);
            const double d_last = squared_distance(at, rows.x[pieces[i].last], y);
            if (d_first < best) {
                best = d_first;
                best_i = i;
                best_forward = true;
            }
            if (d_last < best) {
                best = d_last;
                best_i = i;
                best_forward = false;
            }
        }
        done[best_i] = true;
        planner.cut(pieces[best_i], best_forward, layer);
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
    Planner planner(th, rows, rs, plan);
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
            cut_layer_nearest(planner, rows, std::move(pieces), layer);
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
