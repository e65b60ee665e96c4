// JPEG pictures through libjpeg.
#pragma once

#include <string_view>

#include "core/model/bitmap.h"

namespace velkaro {

/// Decodes a baseline or progressive JPEG file, grey, colour or CMYK (Adobe's inverted CMYK
/// included). A file cut short or with damaged picture data is an error. Throws Error.
Bitmap decode_jpeg(std::string_view bytes);

}  // namespace velkaro
