// The toolpath functions: shift, scale, mirror and centre every point of the toolpath in place.
#pragma once

#include <string>
#include <string_view>

#include "core/model/toolpath.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// Shifts every point so that the toolpath's minimum corner lands on (x, y, z). Every transform
/// below starts from the toolpath's own bounds and leaves the bounds at the toolpath's new
/// smallest and largest coordinates, with the view scale derived from them; on an empty toolpath
/// the bounds stay. Gauge over the points, then a beep.
void move_cnc_to(Geometry& g, double x, double y, double z, UiPort& ui);

/// Multiplies every point's x, y, z by x, y, z (about the origin), then bounds, scale and beep.
void scale_cnc_to(Geometry& g, double x, double y, double z, UiPort& ui);

/// "Invert Y": every y := pmax.y - y, then bounds, scale and beep.
void odwr_pion(Geometry& g, UiPort& ui);

/// "Invert X": every x := pmax.x - x, then bounds, scale and beep.
void odwr_poziom(Geometry& g, UiPort& ui);

/// The texts "Wyśrodkuj" puts into the X and Y fields of "Move CNC to".
struct CentreFields {
    std::string x;
    std::string y;
};

/// "Wyśrodkuj": x grows by e = -|pmax.x - pmin.x| / 2 and y by f = -|pmax.y - pmin.y| / 2; z
/// stays; bounds and scale follow as above; no gauge, no beep. Returns e and f in the general
/// form of the shortest decimal that reads back as the same 4-byte float.
CentreFields wysrodkuj(Geometry& g, char separator);

/// "Move CNC to": reads the three fields with edit2real, then move_cnc_to. A field that is not a
/// number is shown with ui.bl and no point changes; false then.
bool move_cnc_fields(Geometry& g, UiPort& ui, std::string_view x, std::string_view y, std::string_view z);

/// "Scale CNC to ": reads the three fields with edit2real, then scale_cnc_to; failures as
/// move_cnc_fields.
bool scale_cnc_fields(Geometry& g, UiPort& ui, std::string_view x, std::string_view y, std::string_view z);

}  // namespace velkaro
