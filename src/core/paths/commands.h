// The commands of contour tracing and black-area clearing, as the tool images and the menu run them.
#pragma once

#include "core/job.h"
#include "core/paths/elapsed_time.h"
#include "core/ui_port.h"

namespace velkaro {

/// Tool image "Krawędz": edge extraction and tracing, then the Y axis turned upwards
/// (y := pmax.y - y), the view scale, the position slider and the "Time: " message.
/// Nothing happens on an empty picture. Throws Error when a debug picture cannot be written
/// or the user cancels; what was done by then stays.
void Image9Click(Job& job, UiPort& ui, const MsClock& clock = steady_clock_ms);

/// Menu item "To border (Tylko krawędzie)": edge extraction and tracing alone, Y downwards.
void ylkokrawdzie1Click(Job& job, UiPort& ui);

/// Tool image "Wytnij czarne": black-area clearing with the job's cutter into a new toolpath in
/// pixel units, then bounds, view scale, position slider and "Time: ... Coile=" message.
/// Nothing happens on an empty picture. Throws Error on a cutter without a radius or a cancel.
void Image18Click(Job& job, UiPort& ui, const MsClock& clock = steady_clock_ms);

/// Sets the 3D window's position slider to a maximum and position of the toolpath's length
/// minus 1; a maximum below the slider's minimum is refused and the position clamped.
void ustaw_suwak_pozycji(Geometry& g);

}  // namespace velkaro
