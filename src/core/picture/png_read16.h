// 16-bit PNG files the direct reader leaves aside (interlaced, with a colour profile or a
// colour-key transparency), read through libpng's classic interface so that the samples arrive as
// stored: libpng's simplified reader would treat them as linear light and bend them.
#pragma once

#include <string_view>

#include "core/model/bitmap.h"
#include "core/model/deep_samples.h"

namespace velkaro {

/// Decodes a 16-bit PNG file (grey, RGB, with or without alpha or a colour key, interlaced or
/// not) into pixels: every sample reduced by reduce16, whatever gamma or profile the file names,
/// then alpha blended onto white. The caller has checked the size from the header. Throws Error
/// saying what is wrong. With `deep`, the samples are kept there too.
Bitmap decode_png16(std::string_view bytes, DeepSamples* deep = nullptr);

}  // namespace velkaro
