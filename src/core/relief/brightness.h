// The brightness-to-depth model: brightness of a colour, the per-pixel table, the statistics,
// the point of a pixel and the feed that follows its depth.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/io/big_memory.h"
#include "core/model/job.h"
#include "core/model/params.h"
#include "core/model/records.h"
#include "core/model/relief_state.h"
#include "core/model/ui_port.h"
#include "core/picture/colour.h"

namespace velkaro {

/// Fills every cell of the per-pixel table from the working picture, top row first, with the
/// mode-0 depth; resizes the table to the picture and resets the statistics. Without
/// job.relief.keep_pixel_table only the statistics are worked out and the table is emptied.
void wypelnij_tablpkt_obrazkiem(Job& job, UiPort& ui);

/// Rewrites colour and brightness of every cell with row 0 at the picture's bottom edge and
/// refreshes the statistics; depth, order and state marks stay. Throws Cancelled when the user
/// asked to stop.
void testjasnosci(Job& job, UiPort& ui);

/// True when depths come from the picture's 16-bit samples: `depth_bits` is 16 and the working
/// picture has samples of its size.
bool uses_deep_samples(const Job& job);

/// The brightness of every cell of the per-pixel table in the table's order, two bytes each: what
/// the generators' walk reads, in memory that costs nothing until written. Its levels run from 0
/// to white(): 255 for the 8-bit picture, 65535 when the test read 16-bit samples.
class BrightnessPlane {
  public:
    BrightnessPlane() = default;
    /// A copy of the brightness held in `table`.
    explicit BrightnessPlane(const PixelTable& table);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint16_t at(int x, int y) const { return cells_[static_cast<std::size_t>(y) * width_ + x]; }
    std::uint16_t* row(int y) { return &cells_[static_cast<std::size_t>(y) * width_]; }
    /// The brightness of white: 255, or 65535 for 16-bit levels.
    std::int32_t white() const { return white_; }
    /// A plane of zeros of the given size whose white is `white`.
    void resize(int width, int height, std::int32_t white = 255);

  private:
    int width_ = 0;
    int height_ = 0;
    std::int32_t white_ = 255;
    ZeroedArray<std::uint16_t> cells_;
};

/// testjasnosci that throws Cancelled after the row where the user asked to stop (the table is
/// then partly refreshed). With `plane`, also fills it with the brightness written, or with the
/// 16-bit brightness of the samples when uses_deep_samples (whose range then goes to minjas16 and
/// maxjas16). Without job.relief.keep_pixel_table the table is emptied and only the statistics
/// and `plane` are made.
void brightness_test(Job& job, UiPort& ui, BrightnessPlane* plane = nullptr);

/// Depth fraction of brightness `jasnw` on a scale whose white is `white` (255, or 65535 for
/// 16-bit brightness): 0 at the top surface, 1 at full depth. Mode 1 uses the picture's own
/// range (minjas16 and maxjas16 for 16 bits); a picture of one brightness gives 0. Modes other
/// than 1 work as mode 0.
double depth_fraction(std::int32_t jasnw, const JobParams& p, const BrightnessStats& s,
                      std::int32_t white = 255);

/// Z in millimetres (a 4-byte value) of depth fraction `f`, measured down from `z_mingleb`.
float depth_z(double f, const JobParams& p);

/// The depth of one brightness, worked out once with the model of genruchnpk.
struct DepthLevel {
    float z = 0;          ///< full-depth Z, mm
    double procgleb = 0;  ///< depth fraction
    bool warn = false;    ///< |z| > 1000: genruchnpk warns at every such point
};
/// Indexed by brightness: 256 levels, or 65536 for 16-bit brightness.
using DepthLevels = std::vector<DepthLevel>;

/// The depth of every brightness 0..white under the parameters and statistics given: the one
/// place every relief, mesh and target takes its Z from.
DepthLevels depth_levels(const JobParams& p, const BrightnessStats& s, std::int32_t white);

/// `pixel` x `coile` millimetres as the 4-byte value every relief point uses.
float pixel_mm(std::int32_t pixel, double coile);

/// The point of pixel (x, y) with brightness `jasnw` (on a scale whose white is `white`); its
/// depth fraction goes to `procgleb`. Warns "Z>1000 =" through the port for every point deeper
/// or higher than 1000 mm and uses it all the same.
blxyz genruchnpk(std::int32_t jasnw, std::int32_t x, std::int32_t y, double coile, const JobParams& p,
                 const BrightnessStats& s, UiPort& ui, double& procgleb, std::int32_t white = 255);

/// The brightness of pixel (x, y) of the working picture whose depth the relief takes, and the
/// white of its scale: the 16-bit samples' when uses_deep_samples, else the 8-bit pixel's.
std::int32_t depth_brightness(const Job& job, int x, int y);
/// The white of depth_brightness: 65535 when uses_deep_samples, else 255.
std::int32_t depth_white(const Job& job);

/// Feed in mm/min at depth fraction `procgleb`: from `predkpracy` at the top down to
/// `predkpracymin` at full depth; `predkpracy` when the smallest feed is not smaller.
std::int32_t oddprakt(const JobParams& p, double procgleb);

}  // namespace velkaro
