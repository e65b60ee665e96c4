// Black-area clearing: every position where the cutter's disc lies wholly on dark pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "core/job.h"
#include "core/ui_port.h"

namespace velkaro {

/// Cutter radius in pixels: `srfreza` / 2 / `coile` in extended precision, rounded half to even
/// (5 / 2 / 1 gives 2, 3 / 2 / 0.2 gives 7). Throws Error when the quotient is not a number or
/// negative; a radius beyond 2^30 is cut to 2^30 (no picture holds such a disc).
std::int32_t promien_freza_w_pkt(double srfreza, double coile);

/// The sample offsets of a cutter of radius r: the circles i = 1..r, each sampled every s(i)
/// degrees from 0 to 360 inclusive, duplicates removed, outer circles first.
class CutterSamples {
  public:
    explicit CutterSamples(std::int32_t r);
    std::int32_t radius() const { return r_; }

    /// Whether every sample around (x, y) has brightness 127 or less.
    bool all_dark(const PixelTable& t, int x, int y) const;

  private:
    struct Offset {
        int dx, dy;
    };
    // A sample whose offset lies within rounding reach of a half: rounded with its centre.
    struct NearHalf {
        long double dx, dy;
    };
    std::int32_t r_;
    std::vector<Offset> offsets_;
    std::vector<NearHalf> near_half_;
};

/// Whether a cutter centred on `odpkt` lies wholly on dark pixels: the centre below 127 and not
/// taken (`stan` 2), every sample 127 or less. The centre must be at least r from each edge.
bool czy_mozna_frez(const PixelTable& t, const piksel& odpkt, const CutterSamples& probki);

/// Scans the picture for cutter positions with the job's cutter: marks each (`stan` 2), paints a
/// red disc, appends (x, y, `z_maxgleb`) in pixels with typ 2 through `pcg`. Returns the last
/// position with `stan` 2, or `stan` 0 when none. Throws Error on cancel.
piksel szukaj_miejsca_na_frez(Job& job, UiPort& ui);

}  // namespace velkaro
