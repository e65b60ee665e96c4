// PNG pictures through libpng.
#pragma once

#include <string_view>

#include "core/model/bitmap.h"
#include "core/model/deep_samples.h"
#include "core/picture/picture_decode.h"

namespace velkaro {

/// Decodes a PNG file of any colour type, bit depth and interlacing; 16-bit samples are reduced
/// by reduce16 whatever gamma the file names; transparent parts are blended onto white. Throws Error saying
/// what is wrong. `size_seen` (when set) gets the size from the header before the pixels are decoded.
/// With `deep`, a 16-bit file's samples are kept there too (others leave it untouched).
Bitmap decode_png(std::string_view bytes, const SizeSeen& size_seen = {}, DeepSamples* deep = nullptr);

}  // namespace velkaro
