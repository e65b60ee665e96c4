// JPEG pictures through libjpeg.
#pragma once

#include <string_view>

#include "core/model/bitmap.h"
#include "core/picture/picture_decode.h"

namespace velkaro {

/// Decodes a baseline or progressive JPEG file, grey, colour or CMYK (Adobe's inverted CMYK
/// included). A file cut short or with damaged picture data is an error. Throws Error.
/// `size_seen` (when set) gets the size from the header before the pixels are decoded.
Bitmap decode_jpeg(std::string_view bytes, const SizeSeen& size_seen = {});

}  // namespace velkaro
