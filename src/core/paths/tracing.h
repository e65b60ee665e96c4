// Contour tracing: follows the black pixels of an edge picture into chains of toolpath points.
#pragma once

#include <cstdint>
#include <string>

#include "core/job.h"
#include "core/paths/event_pump.h"
#include "core/ui_port.h"

namespace velkaro {

/// Z of a traced point by its kind: lift (1) and travel (3) at 0, cutting (2) at -1.
inline constexpr float kZLift = 0.0f;
inline constexpr float kZCut = -1.0f;

/// One tracing run: the job, its port, the event throttle and where the search for the next
/// chain start resumes (visited pixels never become available again, so it only moves forward).
struct TraceRun {
    TraceRun(Job& j, UiPort& u);
    Job& job;
    UiPort& ui;
    EventPump pump;
    std::int64_t next_start = 0;  ///< row-order index where znajdz_pocz resumes
};

/// Traces every chain of the edge picture into `tabl_cnc` (emptied first); the per-pixel table
/// must hold the edge picture (edge pixels `kolor` 0, `kolejnosc` -1). Throws Error on cancel.
void obraz_kraw_2_plt(Job& job, UiPort& ui);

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

/// Appends the pixel as a toolpath point of kind `stan` (millimetres, y downwards); a cutting
/// point (`stan` 2) records its position counted from 1 in `kolejnosc`.
void dod_kol_pkt(TraceRun& run, const piksel& kolpkt1);

/// Whether the pixel is inside the picture, an edge pixel (`kolor` 0) and not yet visited.
bool sprawdzpkt(TraceRun& run, const piksel& ppp);

}  // namespace velkaro
