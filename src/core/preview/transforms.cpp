// Toolpath transforms: double-precision arithmetic on every point, stored back as 4-byte floats.
#include "core/preview/transforms.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/machine/machine_program.h"
#include "core/model/toolpath_ops.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

// The program behind the table follows its points: each move's end takes the same `change`
// (at the table's float precision), and the times are estimated again with the same machine.
template <typename Change>
void follow_program(Geometry& g, Change change) {
    MachineProgram& p = g.program;
    if (!p.known) return;
    for (MachineMove& m : p.stream.moves) {
        blxyz end{static_cast<float>(m.x_mm), static_cast<float>(m.y_mm), static_cast<float>(m.z_mm)};
        change(end);
        m.x_mm = end.x;
        m.y_mm = end.y;
        m.z_mm = end.z;
    }
    estimate_machine_program(g, p.machine);
}

// Applies `change` to every point with the gauge running from 0 to n - 1, and to the program.
template <typename Change>
void each_point(Geometry& g, UiPort& ui, Change change) {
    const int n = static_cast<int>(g.tabl_cnc.size());
    ++g.rev.tabl_cnc;
    ui.gauge_max(n - 1);
    ui.gauge_pos(0);
    for (int i = 0; i < n; ++i) {
        change(g.tabl_cnc[static_cast<std::size_t>(i)].p1);
        ui.gauge_pos(i);
    }
    follow_program(g, change);
}

// Sets the bounds to the toolpath's own smallest and largest coordinates, so a transform works
// from where the path is and leaves the bounds where it went; an empty toolpath keeps them.
void true_bounds(Geometry& g) {
    if (g.tabl_cnc.empty()) return;
    const blxyz& first = g.tabl_cnc.front().p1;
    g.pmin = g.pmax = pktstl{first.x, first.y, first.z};
    minmax_tcnc(g);
}

void rebound(Geometry& g, UiPort& ui) {
    true_bounds(g);
    wylicz_skale(g);
    ui.beep();
}

float add(float v, double d) {
    return static_cast<float>(static_cast<double>(v) + d);
}

}  // namespace

void move_cnc_to(Geometry& g, double x, double y, double z, UiPort& ui) {
    true_bounds(g);
    const double dx = x - g.pmin.x, dy = y - g.pmin.y, dz = z - g.pmin.z;
    each_point(g, ui, [&](blxyz& p) {
        p.x = add(p.x, dx);
        p.y = add(p.y, dy);
        p.z = add(p.z, dz);
    });
    if (g.tabl_cnc.empty()) return ui.beep();  // nothing moved: the bounds and the view stay
    rebound(g, ui);
}

void scale_cnc_to(Geometry& g, double x, double y, double z, UiPort& ui) {
    each_point(g, ui, [&](blxyz& p) {
        p.x = static_cast<float>(p.x * x);
        p.y = static_cast<float>(p.y * y);
        p.z = static_cast<float>(p.z * z);
    });
    rebound(g, ui);
}

void odwr_pion(Geometry& g, UiPort& ui) {
    true_bounds(g);
    const double top = g.pmax.y;
    each_point(g, ui, [&](blxyz& p) { p.y = static_cast<float>(top - p.y); });
    rebound(g, ui);
}

void odwr_poziom(Geometry& g, UiPort& ui) {
    true_bounds(g);
    const double right = g.pmax.x;
    each_point(g, ui, [&](blxyz& p) { p.x = static_cast<float>(right - p.x); });
    rebound(g, ui);
}

namespace {

// The shortest text that reads back as the same 4-byte float, so a half extent of float bounds
// shows as -59.9, not as the double -59.9000015258789.
std::string float_text(double v, char separator) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v)).ptr;
    return format_general(std::strtod(std::string(buffer, end).c_str(), nullptr), separator);
}

}  // namespace

CentreFields wysrodkuj(Geometry& g, char separator) {
    true_bounds(g);
    const double e = -std::fabs(static_cast<double>(g.pmax.x) - g.pmin.x) / 2;
    const double f = -std::fabs(static_cast<double>(g.pmax.y) - g.pmin.y) / 2;
    ++g.rev.tabl_cnc;
    const auto centre = [e, f](blxyz& p) {
        p.x = add(p.x, e);
        p.y = add(p.y, f);
    };
    for (pkt_cnc& p : g.tabl_cnc) centre(p.p1);
    follow_program(g, centre);
    if (!g.tabl_cnc.empty()) {
        true_bounds(g);
        wylicz_skale(g);
    }
    return {float_text(e, separator), float_text(f, separator)};
}

namespace {

// Reads all three fields before anything changes; false (shown through ui.bl) when one fails.
bool read_fields(UiPort& ui, std::string_view x, std::string_view y, std::string_view z, double (&v)[3]) {
    try {
        v[0] = edit2real(x);
        v[1] = edit2real(y);
        v[2] = edit2real(z);
    } catch (const Error& e) {
        ui.bl(e.what());
        return false;
    }
    return true;
}

}  // namespace

bool move_cnc_fields(Geometry& g, UiPort& ui, std::string_view x, std::string_view y, std::string_view z) {
    double v[3];
    if (!read_fields(ui, x, y, z, v)) return false;
    move_cnc_to(g, v[0], v[1], v[2], ui);
    return true;
}

bool scale_cnc_fields(Geometry& g, UiPort& ui, std::string_view x, std::string_view y, std::string_view z) {
    double v[3];
    if (!read_fields(ui, x, y, z, v)) return false;
    scale_cnc_to(g, v[0], v[1], v[2], ui);
    return true;
}

}  // namespace velkaro
