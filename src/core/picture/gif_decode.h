// GIF pictures through giflib.
#pragma once

#include <string_view>

#include "core/model/bitmap.h"

namespace velkaro {

/// Decodes the first frame of a GIF file onto a white picture of the file's screen size; its
/// transparent pixels stay white, an interlaced frame is put back in row order and a frame
/// reaching beyond the screen is cut. A file cut short, without a frame or without a colour table
/// is an error. Throws Error.
Bitmap decode_gif(std::string_view bytes);

}  // namespace velkaro
