// PNG pictures in their common plain forms, read without libpng's row-by-row machinery: the whole
// image data inflated in one call, unfiltered and turned into pixels in one pass.
#pragma once

#include <optional>
#include <string_view>

#include "core/model/bitmap.h"

namespace velkaro {

/// The pixels libpng's simplified reader gives for `bytes` (then blended onto white, as
/// decode_png does), when the file is a plain one this reader takes: not interlaced, no ICC
/// profile, transparency only through a palette, and a gamma that needs no correction (sRGB,
/// or no gamma at all for 8 bits and less). Returns nothing, having changed nothing, for any
/// other file and for any file whose chunks, check sums or data are not exactly in order; the
/// caller then leaves the file to libpng, which decodes it or says what is wrong. Throws only
/// std::bad_alloc.
std::optional<Bitmap> decode_png_directly(std::string_view bytes);

}  // namespace velkaro
