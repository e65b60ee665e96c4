// Appending to the toolpath, bounds, view scale and the 3D window's range slider.
#pragma once

#include <string>

#include "core/model/toolpath.h"
#include "core/model/ui_port.h"
#include "core/model/widen_bounds.h"

namespace velkaro {

/// Appends a copy of `pc` to the toolpath and raises its revision.
inline void dodaj_do_tabl_cnc(Geometry& g, const pkt_cnc& pc) {
    g.tabl_cnc.push_back(pc);
    ++g.rev.tabl_cnc;
}

/// Resets the bounds to (100000, ...) / (-100000, ...) and the view scale to 0.002.
void kasuj_skale(Geometry& g);

/// Widens the bounds over every toolpath point (strict comparisons on the 4-byte values).
void minmax_tcnc(Geometry& g);

/// "Min X.. Y.. Z.. Max X.. Y.. Z.. Size X.. Y.. Z.." from the bounds, each number as
/// `number(value)`.
template <typename Number>
std::string bounds_text(const pktstl& pmin, const pktstl& pmax, Number number) {
    return "Min X" + number(pmin.x) + " Y" + number(pmin.y) + " Z" + number(pmin.z) + " Max X" +
           number(pmax.x) + " Y" + number(pmax.y) + " Z" + number(pmax.z) + " Size X" +
           number(static_cast<double>(pmax.x) - pmin.x) + " Y" +
           number(static_cast<double>(pmax.y) - pmin.y) + " Z" + number(static_cast<double>(pmax.z) - pmin.z);
}

/// The bounds in the general form with `separator`, nothing rounded first.
std::string spr_minmax_text(const Geometry& g, char separator);

/// Widens the bounds like minmax_tcnc, then shows spr_minmax_text on the status line.
void spr_minmax_tcnc(Geometry& g, char separator, UiPort& ui);

/// The "?" button's text: every number rounded to 4 decimals (piszfl).
std::string bounds_button_text(const Geometry& g, char separator);

/// Derives `skalag` from the bounds.
void wylicz_skale(Geometry& g);

/// The bounds as the 3D window shows them after wylicz_skale: "Min.X.. Y.. Z.. Max.X.. Y.. Z..",
/// each number the first six characters of its general form (cut, not rounded).
std::string scale_bounds_text(const Geometry& g, char separator);

/// The view offset as the 3D window shows it after wylicz_skale: "Odsuń.X.. Y.. Z..", cut alike.
std::string scale_offset_text(const Geometry& g, char separator);

/// Sets the range slider to the whole toolpath and the "CNC" layer to whether it has points.
void ustaw_trackbar3d(Geometry& g);

}  // namespace velkaro
