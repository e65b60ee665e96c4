// Brightness sampling, the 3D point step and the move line.
#include "core/relief/relief_emit.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "core/relief/brightness.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

ReliefRun::ReliefRun(Job& job_, UiPort& ui_, GcodeLines& out_)
    : ReliefRun(job_, ui_, out_, BrightnessPlane(job_.relief.tabl_punktow)) {}

ReliefRun::ReliefRun(Job& job_, UiPort& ui_, GcodeLines& out_, BrightnessPlane plane)
    : job(job_),
      ui(ui_),
      out(out_),
      p(job_.params),
      coords(job_.params),
      brightness(std::move(plane)),
      first_point_(job_.geometry.tabl_cnc.size()),
      keep_toolpath_(job_.relief.keep_toolpath) {
    ++job_.geometry.rev.tabl_cnc;  // the generator appends its points from here on
    constexpr float inf = std::numeric_limits<float>::infinity();
    low_ = {inf, inf, inf};
    high_ = {-inf, -inf, -inf};
    levels_ = depth_levels(p, job.relief.stats, brightness.white());
    pass_z_.resize(levels_.size());
    pass_z_text_.resize(levels_.size());
    const int w = job.picture.obraz.width();
    column_mm_.resize(static_cast<std::size_t>(w > 0 ? w : 0));
    column_text_.resize(column_mm_.size());
    for (int x = 0; x < w; ++x) {
        column_mm_[x] = pixel_mm(x, p.coile);
        column_text_[x] = coords.format(column_mm_[x]);
    }
    set_pass(1, 1);
}

void ReliefRun::widen_job_bounds() {
    Geometry& g = job.geometry;
    for (std::size_t i = 0; i < first_point_ && i < g.tabl_cnc.size(); ++i)
        widen_bounds(g.pmin, g.pmax, g.tabl_cnc[i].p1);
    // The extremes of this run's points widen the bounds exactly when one of the points would;
    // with no points they are infinite the other way and change nothing.
    pktstl unused_high = g.pmax, unused_low = g.pmin;
    widen_bounds(g.pmin, unused_high, low_);
    widen_bounds(unused_low, g.pmax, high_);
}

void ReliefRun::warn_depth(float z) {
    ui.bl("Z>1000 =" + format_general(z, job.relief.stats.separator));
}

double ReliefRun::compensated_fraction(float z) const {
    const long double range = std::fabs(static_cast<long double>(p.z_maxgleb) - p.z_mingleb);
    if (range == 0) return 0;  // no depth range: every point lies at the top surface
    return static_cast<double>((p.z_mingleb - static_cast<long double>(z)) / range);
}

void ReliefRun::use_compensated(CompensatedDepths z) {
    compensated_ = std::move(z);
    tips_.reset();
    surface_.width = brightness.width();
    surface_.height = brightness.height();
    surface_.coile = p.coile;
    surface_.z.resize(static_cast<std::size_t>(surface_.width) * static_cast<std::size_t>(surface_.height));
    for (std::int32_t r = 0; r < surface_.height; ++r)
        for (std::int32_t c = 0; c < surface_.width; ++c)
            surface_.z[static_cast<std::size_t>(r) * static_cast<std::size_t>(surface_.width) +
                       static_cast<std::size_t>(c)] = levels_[brightness.at(c, r)].z;
    tips_ = std::make_unique<TipHeight>(surface_, CutterForm{p.tool_shape, p.srfreza / 2, p.tool_angle});
}

float ReliefRun::highest_pass_z(std::int32_t x, std::int32_t from, std::int32_t to) const {
    float highest = compensated_.at(x, from);
    for (std::int32_t y = from + 1; y <= to; ++y) highest = std::max(highest, compensated_.at(x, y));
    return pass_scaled(highest);
}

void ReliefRun::set_pass(std::int32_t kolprzeb, std::int32_t ilprzeb) {
    kolprzeb_ = kolprzeb;
    ilprzeb_ = ilprzeb;
    for (std::size_t j = 0; j < levels_.size(); ++j) {
        pass_z_[j] = static_cast<float>(static_cast<long double>(levels_[j].z) / ilprzeb * kolprzeb);
        pass_z_text_[j] = coords.find(pass_z_[j]);
    }
}

namespace {

// The move line; a template so that the 3D point step gets its own copy inlined, with its own
// way to the X and Z texts. With `g01` the line begins with "G01 ", for a move that follows rapids.
template <bool czy_25d, bool g01 = false, class XText, class ZText>
inline void move_line(ReliefRun& run, blxyz pt, double ox, double oy, double oz, XText x_text, ZText z_text) {
    GcodeLines& out = run.out;
    char* at = out.begin_line(false);
    if constexpr (g01) at = out.append_at(at, "G01 ");
    bool empty = true;  // no axis in the line yet
    pkt_cnc& pcg = run.job.geometry.pcg;
    const float x = pt.x, y = pt.y, z = pt.z;
    if (differs(ox, x)) {
        *at++ = 'X';
        at = CoordText::put(at, x_text(x));
        empty = false;
    }
    if (differs(oy, y)) {
        if (!empty) *at++ = ' ';
        *at++ = 'Y';
        at = CoordText::put(at, run.coords.find(y));
        empty = false;
    }
    if (differs(oz, z)) {
        if (!empty) *at++ = ' ';
        if constexpr (!czy_25d) {
            *at++ = 'Z';
            at = CoordText::put(at, z_text(z));
            empty = false;
        } else {
            const std::string& code = z < 0 ? run.p.zd_pod : run.p.zd_nad;
            pcg.typ = z < 0 ? kTypRapid : kTypUnmarked;
            at = out.append_at(at, code);
            empty = empty && code.empty();
        }
    }
    if (run.p.czyuwzglgl == 1) {
        const std::int32_t f = oddprakt(run.p, run.procgleb);
        if (f != run.job.relief.walk.ost_f) {
            *at++ = ' ';
            *at++ = 'F';
            at = std::to_chars(at, at + 12, f).ptr;
            empty = false;
        }
        run.job.relief.walk.ost_f = f;
    }
    out.end_line(at);
    if (!empty) run.append_at(pt);
}

}  // namespace

namespace {

// How far the moves between neighbouring points of a row may let the cutter dip below the surface
// at their written full depth: the rule's slack less the rounding of the two ends' Z in a pass
// before the last, where each is scaled and rounded again.
constexpr double kStepSlack = kGougeSlack - 0.001;
// The most a written coordinate lies off its value: r2c keeps three decimals.
constexpr double kWrittenRounding = 0.0005;
constexpr double kWrittenGrid = 0.001;

}  // namespace

void ReliefRun::mend_column_step(std::int32_t x, std::int32_t y, float row_y, double& ox, double& oy,
                                 double& oz) {
    const std::int32_t from = last_column_;
    if (from < 0 || (from - x != 1 && x - from != 1)) return;
    // Each end is written within kWrittenRounding of its value, so the written move lies at most
    // that much below the move between the values. A centre between the ends needs no more than
    // the higher end.
    const double full_from = compensated_.at(from, y), full_to = compensated_.at(x, y);
    constexpr double slack = kStepSlack - kWrittenRounding;
    if (std::fabs(full_to - full_from) <= slack) return;
    if (!tips_->column_step_dips(from, x, y, full_from, full_to, slack)) return;
    // The points between are found for the written ends.
    const double coile = p.coile;
    between_.clear();
    tips_->safe_path(TipPoint{from * coile, y * coile, zaokr(full_from, 3)},
                     TipPoint{x * coile, y * coile, zaokr(full_to, 3)}, kStepSlack, kWrittenGrid, between_);
    between_.pop_back();  // the point of column x, which the caller writes
    const double own_procgleb = procgleb;
    auto cached = [this](float v) -> const CoordText::Text& { return coords.find(v); };
    for (const TipPoint& q : between_) {
        const float full = static_cast<float>(q.z);
        if (p.czyuwzglgl == 1) procgleb = compensated_fraction(full);
        const blxyz at{static_cast<float>(q.x), row_y, pass_scaled(full)};
        move_line<false>(*this, at, ox, oy, oz, cached, cached);
        ox = at.x;
        oy = at.y;
        oz = at.z;
    }
    procgleb = own_procgleb;
}

void wyslxyz(ReliefRun& run, const pkt_cnc& pt, double ox, double oy, double oz, bool czy_25d) {
    auto cached = [&run](float v) -> const CoordText::Text& { return run.coords.find(v); };
    if (czy_25d)
        move_line<true>(run, pt.p1, ox, oy, oz, cached, cached);
    else
        move_line<false>(run, pt.p1, ox, oy, oz, cached, cached);
}

void wyslxyz_g01(ReliefRun& run, const pkt_cnc& pt, double ox, double oy, double oz) {
    auto cached = [&run](float v) -> const CoordText::Text& { return run.coords.find(v); };
    move_line<false, true>(run, pt.p1, ox, oy, oz, cached, cached);
}

namespace {

// Where the 3D point step takes its depth from.
enum class Depth {
    single,       // the cell's own brightness, as oddajsrjasn gives it over one row with a known kind
    sampled,      // oddajsrjasn over the rows of a step
    compensated,  // the compensated depth of the cutter's shape at the cell
};

// The 3D point step; inlined into the callers below.
template <Depth depth>
inline void step_pixel(ReliefRun& run, std::int32_t xpkt, std::int32_t ypkt, std::int32_t coilepix1,
                       double& oststx1, double& ostx1, double& osty1, double& ostz1, blxyz& xyz1) {
    std::int32_t j = 0;
    if constexpr (depth == Depth::compensated) {
        xyz1 = run.compensated_point(xpkt, ypkt);
    } else {
        j = depth == Depth::single ? run.brightness.at(xpkt, ypkt) : run.sample(xpkt, ypkt, coilepix1);
        xyz1 = run.point(j, xpkt, ypkt);
        xyz1.z = run.pass_z(j);
    }
    pkt_cnc& pcg = run.job.geometry.pcg;
    bool row_step = false;  // the walk came from another row to this point
    if (differs(xyz1.y, osty1)) {
        run.coord_line('Y', xyz1.y);
        run.append_at(blxyz{pcg.p1.x, xyz1.y, pcg.p1.z});
        osty1 = xyz1.y;
        row_step = true;
    }
    if (differs(xyz1.z, ostz1)) {
        if (!differs(oststx1, ostx1)) {
            const float x = static_cast<float>(oststx1);
            run.coord_line('X', run.x_text(x));
            run.append_at(blxyz{x, pcg.p1.y, pcg.p1.z});
        }
        if constexpr (depth == Depth::compensated)
            if (!row_step) run.mend_column_step(xpkt, ypkt, xyz1.y, ostx1, osty1, ostz1);
        pcg.p1 = xyz1;
        // The point's X and Z are the column's and the brightness's, whose texts are at hand.
        const auto x_text = [&run, xpkt](float) -> const CoordText::Text& { return run.column_text(xpkt); };
        if constexpr (depth == Depth::compensated)
            move_line<false>(run, xyz1, ostx1, osty1, ostz1, x_text,
                             [&run](float z) -> const CoordText::Text& { return run.coords.find(z); });
        else
            move_line<false>(run, xyz1, ostx1, osty1, ostz1, x_text,
                             [&run, j](float) -> const CoordText::Text& { return run.pass_z_text(j); });
    }
    run.walked(xpkt);
    oststx1 = xyz1.x;
    ostz1 = xyz1.z;
    osty1 = xyz1.y;
    ostx1 = xyz1.x;
    run.events();
}

}  // namespace

// Flattened: the move line, the coordinate texts and the toolpath append are inlined here.
[[gnu::flatten]] void wypracujpkt(ReliefRun& run, std::int32_t xpkt, std::int32_t ypkt,
                                  std::int32_t coilepix1, double& oststx1, double& ostx1, double& osty1,
                                  double& ostz1, blxyz& xyz1) {
    if (run.compensated())
        step_pixel<Depth::compensated>(run, xpkt, ypkt, coilepix1, oststx1, ostx1, osty1, ostz1, xyz1);
    else
        step_pixel<Depth::sampled>(run, xpkt, ypkt, coilepix1, oststx1, ostx1, osty1, ostz1, xyz1);
}

[[gnu::flatten]] void walk_pixels(ReliefRun& run, std::int32_t first, std::int32_t end, std::int32_t step,
                                  std::int32_t ypkt, std::int32_t coilepix1, double& oststx1, double& ostx1,
                                  double& osty1, double& ostz1, blxyz& xyz1) {
    // Local copies stay in registers: the line buffer's byte stores could alias the originals.
    double stx = oststx1, x = ostx1, y = osty1, z = ostz1;
    blxyz point = xyz1;
    if (run.compensated()) {
        for (std::int32_t column = first; column != end; column += step)
            step_pixel<Depth::compensated>(run, column, ypkt, coilepix1, stx, x, y, z, point);
    } else if (coilepix1 == 1 && run.p.rodz_usredn_y >= 0 && run.p.rodz_usredn_y <= 2) {
        for (std::int32_t column = first; column != end; column += step)
            step_pixel<Depth::single>(run, column, ypkt, coilepix1, stx, x, y, z, point);
    } else {
        for (std::int32_t column = first; column != end; column += step)
            step_pixel<Depth::sampled>(run, column, ypkt, coilepix1, stx, x, y, z, point);
    }
    oststx1 = stx;
    ostx1 = x;
    osty1 = y;
    ostz1 = z;
    xyz1 = point;
}

}  // namespace velkaro
