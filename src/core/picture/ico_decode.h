// Icon files: our container reader; the entries go through our DIB reader or libpng.
#pragma once

#include <string_view>

#include "core/model/bitmap.h"

namespace velkaro {

/// Decodes the largest picture of an icon (or cursor) file: the entry with the most pixels, of
/// those the one with the most bits per pixel, of those the first. Transparent parts are white.
/// Throws Error saying what is wrong.
Bitmap decode_ico(std::string_view bytes);

}  // namespace velkaro
