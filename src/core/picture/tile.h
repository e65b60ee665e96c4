// Tile relief: a bevel two pixels wide around the working picture, raised or pressed.
#pragma once

#include "core/model/job.h"

namespace velkaro {

/// Light grey of the bevel, (200, 200, 200).
inline constexpr std::uint32_t kTileLight = 13158600;
/// Dark grey of the bevel, (50, 50, 50).
inline constexpr std::uint32_t kTileDark = 3289650;

/// `jak` 0 paints the raised tile (light top and left, dark bottom and right), 1 the pressed
/// tile (the greys exchanged), any other value nothing. Only the two outer rings of pixels
/// change; lines falling outside a small picture paint only the pixels inside.
void zamien_w_kafelek(Job& job, int jak);

}  // namespace velkaro
