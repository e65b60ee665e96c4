// TIFF pictures through libtiff.
#pragma once

#include <string_view>

#include "core/model/bitmap.h"
#include "core/model/deep_samples.h"

namespace velkaro {

/// Decodes the first page of a TIFF file in any layout and compression libtiff reads;
/// unsigned 16-bit grey and RGB samples in strips are reduced by reduce16; transparent parts
/// are blended onto white. Throws Error saying what is wrong.
/// With `deep`, the 16-bit samples reduced so are kept there too (others leave it untouched).
Bitmap decode_tiff(std::string_view bytes, DeepSamples* deep = nullptr);

}  // namespace velkaro
