// Contour tracing: follows the black pixels of an edge picture into chains of toolpath points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/event_pump.h"
#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// Where the traced points go.
enum class TracePlacement {
    picture_rows,  ///< y = row x coile downwards; lifts and travel at Z 0 (the edges alone)
    as_relief,     ///< y = (H - 1 - row) x coile as the relief places a pixel; lifts and travel at z_wysnad
};

/// One tracing run: the job, its port, the event throttle and a bit per pixel mirroring the
/// table's availability (edge pixel, not yet visited), so the walk reads 1.5 MB per 12
/// megapixels instead of 24-byte cells. The table must not change outside the run meanwhile.
class TraceRun {
  public:
    TraceRun(Job& j, UiPort& u, TracePlacement placement = TracePlacement::picture_rows);
    Job& job;
    UiPort& ui;
    EventPump pump;
    TracePlacement placement;

    /// Whether (x, y), inside the table, is an edge pixel not yet visited.
    bool available(int x, int y) const {
        const std::size_t i = index(x, y);
        return (free_[i >> 6] >> (i & 63) & 1) != 0;
    }
    /// Marks (x, y), inside the table, as visited.
    void visit(int x, int y) {
        const std::size_t i = index(x, y);
        free_[i >> 6] &= ~(std::uint64_t{1} << (i & 63));
    }
    /// Row-order position of the first available pixel; -1 when none. Visited pixels never
    /// become available again, so each search resumes where the last one stopped.
    std::int64_t first_available();

  private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_;
    std::vector<std::uint64_t> free_;
    std::size_t first_word_ = 0;
};

/// Traces every chain of the edge picture into `tabl_cnc` (emptied first); the per-pixel table
/// must hold the edge picture (edge pixels `kolor` 0, `kolejnosc` -1). Throws Error on cancel.
void obraz_kraw_2_plt(Job& job, UiPort& ui, TracePlacement placement = TracePlacement::picture_rows);

/// Empties `tabl_cnc` and `tabl_cnc_tmp`, lists every black pixel of the working picture in
/// `tabl_cnc_tmp` (pixel units, typ 2) and returns the first with `stan` 1, or (-1, -1) `stan` 0.
piksel znajdz_pocz_czarny(TraceRun& run);

/// The first available pixel in row order with `stan` 2, painted blue; (-1, -1) `stan` 0 if none.
piksel znajdz_pocz(TraceRun& run);

/// Follows one chain from `ppp`; returns its last pixel in `ppp` with `stan` 1.
void generuj_linie_plt(TraceRun& run, piksel& ppp);

/// The direction digits "1".."8" of the available neighbours, in that order ("" when none).
std::string sprdookola(TraceRun& run, const piksel& kolpkt_tmp);

/// Steps the pixel once in direction `kier` (1..8, clockwise from the right) and appends it.
void dod_kol_pkt_k(TraceRun& run, piksel& kolpkt_tmp, int kier);

/// Appends the pixel as a toolpath point of kind `stan` (millimetres, placed as the run says); a
/// cutting point (`stan` 2) records its position counted from 1 in `kolejnosc`.
void dod_kol_pkt(TraceRun& run, const piksel& kolpkt1);

/// Whether the pixel is inside the picture, an edge pixel (`kolor` 0) and not yet visited.
bool sprawdzpkt(TraceRun& run, const piksel& ppp);

}  // namespace velkaro
