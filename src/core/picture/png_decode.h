// PNG pictures through libpng.
#pragma once

#include <string_view>

#include "core/model/bitmap.h"

namespace velkaro {

/// Decodes a PNG file of any colour type, bit depth and interlacing; transparent parts are
/// blended onto white. Throws Error saying what is wrong.
Bitmap decode_png(std::string_view bytes);

}  // namespace velkaro
