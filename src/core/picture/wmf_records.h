// A first pass over a Windows metafile's bytes: the headers, the frame they describe, and a check
// that every record lies inside the file and is long enough for what it holds, so that libwmf
// only ever sees records it can read safely.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

/// The viewport the records set, in pixels of the frame before any scaling down.
struct WmfViewport {
    double x = 0, y = 0;           ///< origin
    bool sized = false;            ///< the records gave an extent; else it is the frame's times width, height
    double width = 1, height = 1;  ///< extent, or the factor on the frame's extent when not `sized`
};

/// A viewport in force for the records that end past byte `from` of WmfLayout::playable.
struct WmfViewportChange {
    std::size_t from = 0;
    WmfViewport viewport;
};

struct WmfLayout {
    bool placeable = false;
    int left = 0, top = 0, right = 0, bottom = 0;  ///< placeable bounding box, metafile units
    int units_per_inch = 0;                        ///< placeable metafile units per inch
    bool sets_window_org = false;                  ///< some record sets or moves the window origin
    bool sets_window_ext = false;                  ///< some record sets the window extent
    int window_width = 0, window_height = 0;       ///< the first window extent the records set
    std::string playable;  ///< the bytes for libwmf, its header's size fields made to match the records
    /// Viewport records are kept from libwmf, which maps them the wrong way round; this is their
    /// effect, in the order of the records, drawing-state saves and restores included.
    std::vector<WmfViewportChange> viewports;
    /// Where each region-inverting record ends in `playable`: libwmf paints those like the others.
    std::vector<std::size_t> inverting;
};

/// Reads the headers and walks every record up to the end record; throws Error saying which record
/// is cut short, runs past the end of the file or is too short for its points, text or bitmap, or
/// when the records nest more than 4096 saved drawing states. Flood fills are rewritten into the one
/// layout libwmf reads.
WmfLayout check_wmf_records(std::string_view bytes);

}  // namespace velkaro
