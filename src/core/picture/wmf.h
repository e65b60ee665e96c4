// Windows metafile pictures (.wmf), drawn into the core's Bitmap.
#pragma once

#include <string>
#include <string_view>

#include "core/model/bitmap.h"

namespace velkaro {

/// The longest side, pixels, of the picture a metafile makes.
inline constexpr double kMaxMetafileSide = 8192;

/// Plays the metafile `bytes` onto a white picture of its frame (a placeable metafile's box at
/// 96 dots per inch, else the window extent its records set), scaled down in proportion when a side
/// is longer than kMaxMetafileSide; then `note` (when given) receives "Metafile scaled down to W x H".
/// Throws Error with a clear message for a damaged or truncated metafile or an empty frame.
Bitmap convertwmf2bmp(std::string_view bytes, std::string* note = nullptr);

}  // namespace velkaro
