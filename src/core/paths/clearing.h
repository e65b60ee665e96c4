// Black-area clearing: every position where the cutter's disc lies wholly on dark pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// Cutter radius in pixels: `srfreza` / 2 / `coile` in extended precision, rounded half to even
/// (5 / 2 / 1 gives 2, 3 / 2 / 0.2 gives 7). Throws Error when the quotient is not a number or
/// negative; a radius beyond 2^30 is cut to 2^30 (no picture holds such a disc).
std::int32_t promien_freza_w_pkt(double srfreza, double coile);

/// The circle samples of a cutter of radius r over one per-pixel table: the circles i = 1..r,
/// each sampled every s(i) degrees from 0 to 360 inclusive, duplicates removed, outer circles
/// first, tested against a byte per pixel taken from the table's brightness at construction.
class CutterSamples {
  public:
    CutterSamples(std::int32_t r, const PixelTable& t);
    std::int32_t radius() const { return r_; }

    /// Whether every sample around (x, y), at least r from each edge, has brightness 127 or less.
    bool all_dark(int x, int y) const;

  private:
    // A sample whose offset lies within rounding reach of a half: rounded with its centre.
    struct NearHalf {
        long double dx, dy;
    };
    std::int32_t r_;
    int width_;
    std::vector<std::uint8_t> dark_;       ///< 1 where the brightness is 127 or less, row by row
    std::vector<std::ptrdiff_t> offsets_;  ///< sample positions relative to the centre's index
    std::vector<NearHalf> near_half_;
};

/// Whether a cutter centred on `odpkt` lies wholly on dark pixels: the centre below 127 and not
/// taken (`stan` 2), every sample 127 or less. The centre must be at least r from each edge.
bool czy_mozna_frez(const PixelTable& t, const piksel& odpkt, const CutterSamples& probki);

/// Scans the picture for cutter positions with the job's cutter: marks each (`stan` 2), paints a
/// red disc and appends through `pcg` a cut (typ 2) at (x * coile, (maxy - 1 - y) * coile,
/// `z_maxgleb`) in millimetres. Centres that are not neighbours in a row are joined by a lift to
/// `z_wysnad`, a travel at that height (typ 1) and the plunge of the cut; the path starts with a
/// travel above its first cut and ends with a lift. Returns the last position with `stan` 2, or
/// `stan` 0 when none. Throws Cancelled on cancel, leaving the points so far.
piksel szukaj_miejsca_na_frez(Job& job, UiPort& ui);

}  // namespace velkaro
