// Per-point work of the relief generators: brightness across the cutter, the 3D point step that
// merges runs of equal depth, and the move line with only the changed axes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/job.h"
#include "core/relief/brightness.h"
#include "core/relief/coord_text.h"
#include "core/relief/gcode_lines.h"
#include "core/ui_port.h"

namespace velkaro {

/// oddajsrjasn over more than one row, or with an unknown `rodzaj`.
std::int32_t sampled_brightness(const PixelTable& table, std::int32_t aktx, std::int32_t poczy,
                                std::int32_t zilupkt, std::int32_t rodzaj, UiPort& ui);

/// Brightness standing for column `aktx` over `zilupkt` rows from `poczy` (cut at the table's
/// height): `rodzaj` 0 the largest, 1 the truncated mean, 2 the smallest. Another `rodzaj` uses
/// the single cell and warns "bez zrodzaju aktx=...".
inline std::int32_t oddajsrjasn(const PixelTable& table, std::int32_t aktx, std::int32_t poczy,
                                std::int32_t zilupkt, std::int32_t rodzaj, UiPort& ui) {
    if (zilupkt == 1 && rodzaj >= 0 && rodzaj <= 2) return table.at(aktx, poczy).jasnosc;
    return sampled_brightness(table, aktx, poczy, zilupkt, rodzaj, ui);
}

/// The depth of each brightness 0..255 for one run, computed once with the model of genruchnpk.
struct DepthLevel {
    float z = 0;          ///< full-depth Z, mm
    double procgleb = 0;  ///< depth fraction
    bool warn = false;    ///< |z| > 1000: warn at every point
};

/// One generator run: the job, the port, the line writers and the cached coordinate texts.
class ReliefRun {
  public:
    /// Prepares the depth of every brightness from the job's parameters and the statistics of
    /// the brightness test just run; the picture's width fixes the column positions.
    ReliefRun(Job& job, UiPort& ui, GcodeLines& out);

    Job& job;            ///< the job being written
    UiPort& ui;          ///< the port for progress, warnings and cancel
    GcodeLines& out;     ///< the G-code output
    const JobParams& p;  ///< job.params
    CoordText coords;    ///< r2c texts of 4-byte coordinates
    std::string text;    ///< scratch for a line built before it is written

    /// The point of table cell column x, row y with brightness j at full depth; sets procgleb.
    blxyz point(std::int32_t j, std::int32_t x, std::int32_t y) {
        const DepthLevel& level = levels_[static_cast<std::size_t>(j) & 255];
        job.relief.stats.procgleb = level.procgleb;
        if (level.warn) warn_depth(level.z);
        if (y != row_) {
            row_ = y;
            row_mm_ = pixel_mm(y, p.coile);
        }
        return blxyz{column_mm_[x], row_mm_, level.z};
    }
    /// Sets the depth of pass `kolprzeb` of `ilprzeb` for every brightness.
    void set_pass(std::int32_t kolprzeb, std::int32_t ilprzeb);
    /// Z of brightness j in the current pass.
    float pass_z(std::int32_t j) const { return pass_z_[static_cast<std::size_t>(j) & 255]; }
    /// Lets pending events run; throws Error when the user cancelled.
    void events() {
        if (ui.process_events()) cancelled();
    }
    /// Appends the current point `pcg` to the toolpath.
    void append() { job.geometry.tabl_cnc.push_back(job.geometry.pcg); }
    /// Writes the line `axis` + r2c(v) with pg1.
    void coord_line(char axis, float v) {
        out.start(false);
        out.put(axis);
        coords.append(out, v);
        out.finish();
    }

  private:
    void warn_depth(float z);
    [[noreturn]] void cancelled();

    std::array<DepthLevel, 256> levels_;
    std::array<float, 256> pass_z_;
    std::vector<float> column_mm_;
    std::int32_t row_ = -1;
    float row_mm_ = 0;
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

/// The 3D step for column `xpkt` of table row `ypkt` with `coilepix1` rows per step, at the depth
/// of the run's current pass (set_pass): writes the end of the previous run and the move when the
/// depth changes, updates the walk state passed by reference, and lets events run.
void wypracujpkt(ReliefRun& run, std::int32_t xpkt, std::int32_t ypkt, std::int32_t coilepix1,
                 double& oststx1, double& ostx1, double& osty1, double& ostz1, blxyz& xyz1);

}  // namespace velkaro
