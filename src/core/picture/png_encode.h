// PNG encoding of RGB pixel rows through libpng's simplified writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velkaro {

/// The PNG file of a `width` x `height` picture whose pixels `colours` (0x00BBGGRR) run row by
/// row from the top. Throws Error when libpng refuses the picture.
std::string encode_png(int width, int height, const std::vector<std::uint32_t>& colours);

}  // namespace velkaro
