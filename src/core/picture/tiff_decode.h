// TIFF pictures through libtiff.
#pragma once

#include <string_view>

#include "core/model/bitmap.h"

namespace velkaro {

/// Decodes the first page of a TIFF file in any layout and compression libtiff reads;
/// unsigned 16-bit grey and RGB samples in strips are reduced by reduce16; transparent parts
/// are blended onto white. Throws Error saying what is wrong.
Bitmap decode_tiff(std::string_view bytes);

}  // namespace velkaro
