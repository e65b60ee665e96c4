// Bounds, view scale and slider of the toolpath table.
#include "core/model/toolpath_ops.h"

#include <algorithm>

#include "core/text/number_format.h"

namespace velkaro {

// The bounds are set inside out, so the first point given to widen_bounds replaces every
// coordinate. For example, a first point (5, -3, 0) becomes both pmin and pmax.
void kasuj_skale(Geometry& g) {
    g.pmin = {100000, 100000, 100000};
    g.pmax = {-100000, -100000, -100000};
    g.skalag = 0.002;
}

// This only widens, so the bounds must be reset first with kasuj_skale. Otherwise they keep any
// point from an earlier toolpath.
void minmax_tcnc(Geometry& g) {
    for (const pkt_cnc& p : g.tabl_cnc) widen_bounds(g.pmin, g.pmax, p.p1);
}

std::string spr_minmax_text(const Geometry& g, char separator) {
    return bounds_text(g.pmin, g.pmax, [separator](double v) { return format_general(v, separator); });
}

void spr_minmax_tcnc(Geometry& g, char separator, UiPort& ui) {
    minmax_tcnc(g);
    ui.kom(spr_minmax_text(g, separator));
}

std::string bounds_button_text(const Geometry& g, char separator) {
    return bounds_text(g.pmin, g.pmax, [separator](double v) { return piszfl(v, 4, separator); });
}

namespace {

// The first six characters of the general form: cut, not rounded.
std::string cut6(float v, char separator) {
    // This cuts rather than rounds, so "-12.3456" becomes "-12.34".
    return format_general(v, separator).substr(0, 6);
}

}  // namespace

// The bounds are read in double before subtracting. The largest of the three extents sets the
// scale at 0.8 view units over it, rounded to 5 decimals. For example, extents of 200, 50 and 10
// mm give 0.8 / 200 = 0.004. A zero extent, or a quotient that rounds to 0, falls back to 0.002.
// The scale count is raised on every call, even when the scale does not change.
void wylicz_skale(Geometry& g) {
    ++g.scale_count;
    const double dx = static_cast<double>(g.pmax.x) - g.pmin.x;
    const double dy = static_cast<double>(g.pmax.y) - g.pmin.y;
    const double dz = static_cast<double>(g.pmax.z) - g.pmin.z;
    double m = dx;
    if (dy > m) m = dy;
    if (dz > m) m = dz;
    if (m == 0) {
        g.skalag = 0.002;
    } else {
        g.skalag = zaokr(static_cast<double>(0.8L / m), 5);
        if (g.skalag == 0) g.skalag = 0.002;
    }
}

std::string scale_bounds_text(const Geometry& g, char separator) {
    return "Min.X" + cut6(g.pmin.x, separator) + " Y" + cut6(g.pmin.y, separator) + " Z" +
           cut6(g.pmin.z, separator) + " Max.X" + cut6(g.pmax.x, separator) + " Y" +
           cut6(g.pmax.y, separator) + " Z" + cut6(g.pmax.z, separator);
}

std::string scale_offset_text(const Geometry& g, char separator) {
    return "Odsuń.X" + cut6(g.przesun.x, separator) + " Y" + cut6(g.przesun.y, separator) + " Z" +
           cut6(g.przesun.z, separator);
}

// The maximum moves only when the last index reaches the minimum. With an empty table and min 0,
// max stays as it was and the position clamps to 0. Five points and min 0 give max 4, position 4
// and a selection of 0..4.
void ustaw_trackbar3d(Geometry& g) {
    TrackbarState& t = g.trackbar;
    const int n = static_cast<int>(g.tabl_cnc.size());
    if (n - 1 >= t.min) t.max = n - 1;
    t.position = std::clamp(n - 1, t.min, t.max);
    t.sel_start = 0;
    t.sel_end = t.position;
    t.cnc_layer = n > 0;
}

}  // namespace velkaro
