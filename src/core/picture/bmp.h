// BMP files: our reader (every bit depth, RLE, bit fields, OS/2 and V3-V5 headers) and writer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/bitmap.h"

namespace velkaro {

/// Decodes a whole BMP file (file header, info header, palette, pixels); throws Error saying
/// what is wrong. Alpha is not kept: pixels keep their colour.
Bitmap read_bmp(std::string_view bytes);

/// Decodes the DIB of an icon entry: the info header counts the colour rows and the AND-mask
/// rows in its height. Transparent pixels (alpha 0 or AND bit set) become white, partly
/// transparent ones are blended onto white. Throws Error.
Bitmap read_icon_dib(std::string_view dib);

/// The 24-bit bottom-up BMP file of `picture` (a 0 x 0 picture gives a header without pixels).
std::string encode_bmp(const Bitmap& picture);

/// Writes `picture` as a 24-bit BMP file at `path`, replacing it only when the whole write
/// succeeded; throws Error naming the file.
void write_bmp(const Bitmap& picture, const std::filesystem::path& path);
/// write_bmp whose bytes are written at once and whose sync and rename finish in the background
/// (commit_in_background): a failure to write throws Error here, a failure to sync or rename
/// comes from wait_background_commits.
void write_bmp_in_background(const Bitmap& picture, const std::filesystem::path& path);

}  // namespace velkaro
