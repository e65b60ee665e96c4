// Pictures of the main window's tool buttons, drawn in code so no image files are needed.
#pragma once

#include <QIcon>

namespace velkaro::app {

enum class Glyph {
    open,
    relief3d,
    relief25d,
    roughing,
    finishing,
    cloud,
    ply,
    stl,  // bottom row
    fit,
    one_to_one,
    max,
    zoom_in,
    zoom_out,  // view tools
    grey,
    negation,
    black_white,
    contour,
    cut_black,  // picture tools
    exit
};

/// The icon of a tool, drawn at `size` × `size` pixels.
QIcon tool_icon(Glyph glyph, int size);

}  // namespace velkaro::app
