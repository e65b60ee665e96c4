// The toolpath functions: shift, scale, mirror and centre every point of the toolpath in place.
#pragma once

#include <string>
#include <string_view>

#include "core/model/toolpath.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// Shifts every point so that the bounds' minimum corner (as it stands) lands on (x, y, z); an
/// axis whose minimum is already there does not move. The bounds and scale are not recomputed.
/// Gauge over the points, then a beep.
void move_cnc_to(Geometry& g, double x, double y, double z, UiPort& ui);

/// Multiplies every point's x, y, z by x, y, z (about the origin), then widens the bounds over the
/// toolpath, derives the scale and beeps.
void scale_cnc_to(Geometry& g, double x, double y, double z, UiPort& ui);

/// "Invert Y": every y := pmax.y - y, then widening, scale and beep as scale_cnc_to.
void odwr_pion(Geometry& g, UiPort& ui);

/// "Invert X": every x := pmax.x - x, then widening, scale and beep as scale_cnc_to.
void odwr_poziom(Geometry& g, UiPort& ui);

/// The texts "Wyśrodkuj" puts into the X and Y fields of "Move CNC to".
struct CentreFields {
    std::string x;
    std::string y;
};

/// "Wyśrodkuj": x grows by e = -|pmax.x - pmin.x| / 2 and y by f = -|pmax.y - pmin.y| / 2; z,
/// the bounds and the scale stay; no gauge, no beep. Returns e and f in the general form of the
/// shortest decimal that reads back as the same 4-byte float.
CentreFields wysrodkuj(Geometry& g, char separator);

/// "Move CNC to": reads the three fields with edit2real, then move_cnc_to. A field that is not a
/// number is shown with ui.bl and no point changes; false then.
bool move_cnc_fields(Geometry& g, UiPort& ui, std::string_view x, std::string_view y, std::string_view z);

/// "Scale CNC to ": reads the three fields with edit2real, then scale_cnc_to; failures as
/// move_cnc_fields.
bool scale_cnc_fields(Geometry& g, UiPort& ui, std::string_view x, std::string_view y, std::string_view z);

}  // namespace velkaro
