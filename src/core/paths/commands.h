// The commands of contour tracing and black-area clearing, which the tool images and the menu run.
#pragma once

#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/paths/elapsed_time.h"

namespace velkaro {

/// Tool image "Krawędz": edge extraction and tracing placed as the relief places the picture
/// (TracePlacement::as_relief), then the bounds, the view scale, the position slider and the
/// "Time: " message.
/// Nothing happens on an empty picture. Throws Error when a debug picture cannot be written and
/// Cancelled when the user stops it; what was done by then stays.
void trace_contours(Job& job, UiPort& ui, const MsClock& clock = steady_clock_ms);

/// Menu item "To border (Tylko krawędzie)": edge extraction and tracing alone, Y downwards.
void trace_edges_only(Job& job, UiPort& ui);

/// Tool image "Wytnij czarne": black-area clearing with the job's cutter into a new toolpath in
/// millimetres (see szukaj_miejsca_na_frez), then bounds, view scale, position slider and
/// "Time: ... Coile=" message.
/// Nothing happens on an empty picture. Throws Error on a cutter without a radius and Cancelled
/// when the user stops it.
void clear_black_areas(Job& job, UiPort& ui, const MsClock& clock = steady_clock_ms);

/// Sets the 3D window's position slider to a maximum and position of the toolpath's length
/// minus 1; a maximum below the slider's minimum is refused and the position clamped.
void ustaw_suwak_pozycji(Geometry& g);

}  // namespace velkaro
