// Windows metafile pictures (.wmf), drawn into the core's Bitmap.
#pragma once

#include <string_view>

#include "core/model/bitmap.h"

namespace velkaro {

/// Plays the metafile `bytes` onto a white picture of its frame (a placeable metafile's box at
/// 96 dots per inch, else the window extent its records set); throws Error with a clear message for
/// a damaged or truncated metafile or a frame over 30000 pixels a side.
Bitmap convertwmf2bmp(std::string_view bytes);

}  // namespace velkaro
