// Contour and clearing commands: what the tool images and the menu item run around the work.
#include "core/paths/commands.h"

#include <algorithm>

#include "core/model/toolpath_ops.h"
#include "core/paths/clearing.h"
#include "core/paths/edges.h"
#include "core/relief/brightness.h"
#include "core/text/number_format.h"

namespace velkaro {

// This matches ustaw_trackbar3d but leaves the selection and the "CNC" layer box as they are.
void ustaw_suwak_pozycji(Geometry& g) {
    TrackbarState& t = g.trackbar;
    const int last = static_cast<int>(g.tabl_cnc.size()) - 1;
    if (last >= t.min) t.max = last;
    t.position = std::clamp(last, t.min, t.max);
}

void trace_contours(Job& job, UiPort& ui, const MsClock& clock) {
    if (job.picture.obraz.empty()) return;
    const std::int64_t start = clock();
    Geometry& g = job.geometry;
    // The bounds are reset before tracing and widened after it, so they cover only the new
    // toolpath. The program is emptied because the traced toolpath comes from no machine program.
    kasuj_skale(g);
    krawedzie(job, ui, TracePlacement::as_relief);
    minmax_tcnc(g);
    g.program = {};
    wylicz_skale(g);
    ustaw_suwak_pozycji(g);
    ui.message("Time: " + czas_trwania(clock() - start, job.regional));
}

void trace_edges_only(Job& job, UiPort& ui) {
    if (job.picture.obraz.empty()) return;
    krawedzie(job, ui);
}

void clear_black_areas(Job& job, UiPort& ui, const MsClock& clock) {
    if (job.picture.obraz.empty()) return;
    // This runs for its throw alone: an unusable cutter radius raises Error before any table,
    // bound or scale is touched.
    promien_freza_w_pkt(job.params.srfreza, job.params.coile);  // a cutter without a radius changes nothing
    const std::int64_t start = clock();
    Geometry& g = job.geometry;
    kasuj_skale(g);
    // The scan reads brightness and stan from the per-pixel table, so the table is filled from the
    // picture before the scan starts.
    wypelnij_tablpkt_obrazkiem(job, ui);
    // The scan only appends, so the old toolpath is removed here and its revision raised for the
    // 3D window's caches.
    g.tabl_cnc.clear();
    ++g.rev.tabl_cnc;
    g.program = {};
    // The returned position is not used. A Cancelled thrown here skips the bounds, scale, slider
    // and time message below.
    szukaj_miejsca_na_frez(job, ui);
    minmax_tcnc(g);
    wylicz_skale(g);
    ustaw_suwak_pozycji(g);
    const char sep = job.regional.decimal_separator;
    ui.message("Time: " + czas_trwania(clock() - start, job.regional) +
               " Coile=" + format_general(job.params.coile, sep));
}

}  // namespace velkaro
