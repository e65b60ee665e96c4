// PNG pictures in their common plain forms, read without libpng's row-by-row machinery: the whole
// image data inflated in one call, unfiltered and turned into pixels in one pass.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/model/bitmap.h"
#include "core/model/deep_samples.h"

namespace velkaro {

/// The pixels of `bytes` blended onto white, as decode_png gives them, when the file is a plain
/// one this reader takes: not interlaced, no ICC profile, transparency only through a palette,
/// and for 8 bits and less a gamma that needs no correction (sRGB or none); files of 8 bits and
/// less come out as libpng's simplified reader gives them, 16-bit samples are reduced by
/// reduce16 whatever gamma the file names. Returns nothing, having changed nothing, for any
/// other file and for any file whose chunks, check sums or data are not exactly in order; the
/// caller then leaves the file to libpng, which decodes it or says what is wrong. Throws only
/// std::bad_alloc. With `deep`, a 16-bit file's samples are kept there too (others leave it
/// empty); it is untouched when the file is left to libpng.
std::optional<Bitmap> decode_png_directly(std::string_view bytes, DeepSamples* deep = nullptr);

/// One row of `width` 16-bit big-endian pixels of PNG colour type `colour` (0 grey, 2 RGB,
/// 4 grey and alpha, 6 RGBA) as pixels: every sample reduced by reduce16, then alpha blended
/// onto white. With `deep`, the row's samples go there too, grey or red, green and blue, alpha
/// blended onto white at 16 bits.
void convert_png_row16(int colour, const unsigned char* in, std::uint32_t width, std::uint32_t* out,
                       std::uint16_t* deep = nullptr);

}  // namespace velkaro
