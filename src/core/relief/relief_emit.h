// Per-point work of the relief generators: brightness across the cutter, the 3D point step that
// merges runs of equal depth, and the move line with only the changed axes.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/model/event_pump.h"
#include "core/model/job.h"
#include "core/model/toolpath_ops.h"
#include "core/model/ui_port.h"
#include "core/relief/brightness.h"
#include "core/relief/coord_text.h"
#include "core/relief/cutter_compensation.h"
#include "core/relief/gcode_lines.h"
#include "core/relief/tip_height.h"

namespace velkaro {

/// Brightness of cell (x, y) of the per-pixel table or of its brightness plane.
inline std::int32_t cell_brightness(const PixelTable& table, std::int32_t x, std::int32_t y) {
    return table.at(x, y).jasnosc;
}
inline std::int32_t cell_brightness(const BrightnessPlane& plane, std::int32_t x, std::int32_t y) {
    return plane.at(x, y);
}

/// oddajsrjasn over more than one row, or with an unknown `rodzaj`.
template <class Table>
std::int32_t sampled_brightness(const Table& table, std::int32_t aktx, std::int32_t poczy,
                                std::int32_t zilupkt, std::int32_t rodzaj, UiPort& ui) {
    if (rodzaj < 0 || rodzaj > 2) {
        ui.bl("bez zrodzaju aktx=" + std::to_string(aktx) + " poczy=" + std::to_string(poczy));
        return cell_brightness(table, aktx, poczy);
    }
    if (zilupkt == 1) return cell_brightness(table, aktx, poczy);
    if (static_cast<std::int64_t>(poczy) + zilupkt > table.height()) zilupkt = table.height() - poczy;
    std::int32_t largest = 0, smallest = 65535;
    std::int64_t sum = 0;
    for (std::int32_t y = poczy; y < poczy + zilupkt; ++y) {
        const std::int32_t j = cell_brightness(table, aktx, y);
        if (j > largest) largest = j;
        if (j < smallest) smallest = j;
        sum += j;
    }
    if (rodzaj == 0) return largest;
    if (rodzaj == 2) return smallest;
    return static_cast<std::int32_t>(sum / zilupkt);  // non-negative, so integer division truncates
}

/// Brightness standing for column `aktx` over `zilupkt` rows from `poczy` (cut at the table's
/// height): `rodzaj` 0 the largest, 1 the truncated mean, 2 the smallest. Another `rodzaj` uses
/// the single cell and warns "bez zrodzaju aktx=...".
template <class Table>
inline std::int32_t oddajsrjasn(const Table& table, std::int32_t aktx, std::int32_t poczy,
                                std::int32_t zilupkt, std::int32_t rodzaj, UiPort& ui) {
    if (zilupkt == 1 && rodzaj >= 0 && rodzaj <= 2) return cell_brightness(table, aktx, poczy);
    return sampled_brightness(table, aktx, poczy, zilupkt, rodzaj, ui);
}

/// One generator run: the job, the port, the line writers and the cached coordinate texts.
class ReliefRun {
  public:
    /// Prepares the depth of every brightness level of `plane` (8 or 16 bits) from the job's
    /// parameters and the statistics of the brightness test just run; the picture's width fixes
    /// the column positions. The walk reads `plane`, which the brightness test filled.
    ReliefRun(Job& job, UiPort& ui, GcodeLines& out, BrightnessPlane plane);
    /// The same with the plane copied from the per-pixel table.
    ReliefRun(Job& job, UiPort& ui, GcodeLines& out);

    Job& job;                    ///< the job being written
    UiPort& ui;                  ///< the port for progress, warnings and cancel
    GcodeLines& out;             ///< the G-code output
    const JobParams& p;          ///< job.params
    CoordText coords;            ///< r2c texts of 4-byte coordinates
    std::string text;            ///< scratch for a line built before it is written
    BrightnessPlane brightness;  ///< brightness of every table cell
    double procgleb = 0;         ///< depth fraction of the point computed last, for the feed rule
    /// The G-code line (aktl) each toolpath point of this run was appended after.
    std::vector<std::uint32_t> point_lines;

    /// oddajsrjasn of the walk: column x over `s` rows from `y`.
    std::int32_t sample(std::int32_t x, std::int32_t y, std::int32_t s) {
        return oddajsrjasn(brightness, x, y, s, p.rodz_usredn_y, ui);
    }

    /// The point of table cell column x, row y with brightness j at full depth; its depth
    /// fraction becomes `procgleb`.
    blxyz point(std::int32_t j, std::int32_t x, std::int32_t y) {
        const DepthLevel& level = levels_[static_cast<std::size_t>(j)];
        procgleb = level.procgleb;
        if (level.warn) warn_depth(level.z);
        if (y != row_) {
            row_ = y;
            row_mm_ = pixel_mm(y, p.coile);
        }
        return blxyz{column_mm_[x], row_mm_, level.z};
    }
    /// Makes the 3D walk take its depths from `z`, the compensated depths of the cutter's shape,
    /// instead of the brightness of the walked cells, and keep the cutter above the surface
    /// between its points too (mend_column_step).
    void use_compensated(CompensatedDepths z);
    /// True when the walk takes its depths from compensated depths.
    bool compensated() const { return !compensated_.empty(); }
    /// The point of cell (x, y) at its compensated Z in the current pass; `procgleb` becomes the
    /// depth fraction of the full compensated Z when the feed follows depth.
    blxyz compensated_point(std::int32_t x, std::int32_t y) {
        const float full = compensated_.at(x, y);
        if (p.czyuwzglgl == 1) procgleb = compensated_fraction(full);
        if (std::fabs(full) > 1000) warn_depth(full);
        if (y != row_) {
            row_ = y;
            row_mm_ = pixel_mm(y, p.coile);
        }
        return blxyz{column_mm_[x], row_mm_, pass_scaled(full)};
    }
    /// With compensated depths, before the move along table row y from the column walked last to
    /// its neighbour x: when the straight move between their written full-depth points would
    /// let the cutter dip below the surface, writes the points that keep it above, each at the
    /// gouge-free height of its own position, in the current pass and with its own feed. (ox,
    /// oy, oz) is the position written last and becomes the last point written.
    void mend_column_step(std::int32_t x, std::int32_t y, float row_y, double& ox, double& oy, double& oz);
    /// The highest compensated Z of column x over table rows `from` to `to`, in the current pass:
    /// a height from which the cutter moves along the column between those rows without cutting.
    float highest_pass_z(std::int32_t x, std::int32_t from, std::int32_t to) const;
    /// Sets the depth of pass `kolprzeb` of `ilprzeb` for every brightness.
    void set_pass(std::int32_t kolprzeb, std::int32_t ilprzeb);
    /// Z of brightness j (0..brightness.white()) in the current pass.
    float pass_z(std::int32_t j) const { return pass_z_[static_cast<std::size_t>(j)]; }
    /// r2c text of pass_z(j).
    const CoordText::Text& pass_z_text(std::int32_t j) const {
        return pass_z_text_[static_cast<std::size_t>(j)];
    }
    /// r2c text of the X of column x.
    const CoordText::Text& column_text(std::int32_t x) const { return column_text_[x]; }
    /// Notes column x as the one the walk stood on last.
    void walked(std::int32_t x) { last_column_ = x; }
    /// r2c text of v, without a cache lookup when v is the X of the column walked last.
    const CoordText::Text& x_text(float v) {
        if (last_column_ >= 0 && same_bits(v, column_mm_[last_column_])) return column_text_[last_column_];
        return coords.find(v);
    }
    /// Lets pending events run; throws Cancelled when the user asked to stop.
    void events() { check_cancel(ui); }
    /// Appends the current point `pcg` to the toolpath (when the job keeps one).
    void append() { append_at(job.geometry.pcg.p1); }
    /// Makes `at` the current point's position and appends the current point. The record is
    /// built from the values, not copied from `pcg` just after its position was stored.
    void append_at(blxyz at) {
        pkt_cnc& pcg = job.geometry.pcg;
        pcg.p1 = at;
        if (keep_toolpath_) {
            job.geometry.tabl_cnc.push_back(pkt_cnc{at, pcg.typ, pcg.f});
            point_lines.push_back(static_cast<std::uint32_t>(job.relief.aktl));
        }
        widen_bounds(low_, high_, at);
    }
    /// Widens the job's bounds over the toolpath as minmax_tcnc does; the points this run
    /// appended were measured as they came.
    void widen_job_bounds();
    /// Writes the line `axis` + r2c(v) with pg1.
    void coord_line(char axis, float v) { coord_line(axis, coords.find(v)); }
    /// Writes the line `axis` + `t` with pg1.
    void coord_line(char axis, const CoordText::Text& t) {
        char* at = out.begin_line(false);
        *at++ = axis;
        out.end_line(CoordText::put(at, t));
    }

  private:
    void warn_depth(float z);
    double compensated_fraction(float z) const;
    /// Z of pass kolprzeb_ of ilprzeb_ for a full-depth Z.
    float pass_scaled(float full) const {
        if (ilprzeb_ == 1) return full;
        return static_cast<float>(static_cast<long double>(full) / ilprzeb_ * kolprzeb_);
    }

    DepthLevels levels_;
    static bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    std::vector<float> pass_z_;
    std::vector<CoordText::Text> pass_z_text_;
    std::vector<float> column_mm_;
    std::vector<CoordText::Text> column_text_;
    std::int32_t last_column_ = -1;
    std::int32_t kolprzeb_ = 1, ilprzeb_ = 1;
    CompensatedDepths compensated_;
    ReliefSurface surface_;            // S at the cells, with compensated depths
    std::unique_ptr<TipHeight> tips_;  // the cutter over surface_
    std::vector<TipPoint> between_;    // points mend_column_step writes
    std::int32_t row_ = -1;
    float row_mm_ = 0;
    std::size_t first_point_;  // toolpath points there were before this run
    bool keep_toolpath_;       // job.relief.keep_toolpath when the run began
    pktstl low_, high_;        // bounds of the points this run appended
};

/// True when a and b differ; a comparison with a value that is not a number counts as equal.
/// 4-byte values and doubles convert to double exactly, so this equals the extended comparison.
inline bool differs(double a, double b) {
    return a < b || a > b;
}

/// Writes the move line to point `pt` given the previous X, Y, Z: changed axes only, in 2.5D the
/// code `zd_pod` / `zd_nad` instead of Z (setting pcg.typ), a feed word when the feed follows
/// depth and changed. A non-empty line makes `pt` the current point and appends it.
void wyslxyz(ReliefRun& run, const pkt_cnc& pt, double ox, double oy, double oz, bool czy_25d);

/// wyslxyz in 3D with "G01 " before the axes: a move after rapid lines that must run at feed.
void wyslxyz_g01(ReliefRun& run, const pkt_cnc& pt, double ox, double oy, double oz);

/// The 3D step for column `xpkt` of table row `ypkt` with `coilepix1` rows per step, at the depth
/// of the run's current pass (set_pass): writes the end of the previous run and the move when the
/// depth changes, updates the walk state passed by reference, and lets events run.
void wypracujpkt(ReliefRun& run, std::int32_t xpkt, std::int32_t ypkt, std::int32_t coilepix1,
                 double& oststx1, double& ostx1, double& osty1, double& ostz1, blxyz& xyz1);

/// wypracujpkt for columns `first`, `first + step`, ... before `end` of table row `ypkt`, with
/// the walk state held locally along the row and stored back at its end (not after a cancel).
void walk_pixels(ReliefRun& run, std::int32_t first, std::int32_t end, std::int32_t step, std::int32_t ypkt,
                 std::int32_t coilepix1, double& oststx1, double& ostx1, double& osty1, double& ostz1,
                 blxyz& xyz1);

}  // namespace velkaro
