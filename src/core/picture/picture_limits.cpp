// Size limits every picture decoder checks before it allocates anything.
#include "core/picture/picture_limits.h"

#include <string>

#include "core/text/error.h"

namespace velkaro {

void check_picture_size(std::int64_t width, std::int64_t height) {
    // The size text is built first so that both messages show the size the header claims.
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || height < 1) throw Error("the picture has no pixels (" + size + ")");
    // The product is computed only once both sides are at most 30000, so it cannot overflow. 20000
    // x 15000 passes the side checks but fails on its 300 million pixels.
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        throw Error("the picture is too large (" + size + " pixels; at most " +
                    std::to_string(kMaxPictureSide) + " a side and " +
                    std::to_string(kMaxPicturePixels / 1'000'000) + " million pixels)");
}

void check_data_holds(std::int64_t pixels, std::size_t bytes, std::int64_t max_pixels_per_byte) {
    // Dividing instead of multiplying avoids overflow. It rounds down, so 5000 pixels at 1024 per
    // byte need just 4 bytes.
    if (pixels / max_pixels_per_byte > static_cast<std::int64_t>(bytes))
        throw Error("the file is too short for the picture size it claims (" + std::to_string(bytes) +
                    " bytes of picture data)");
}

}  // namespace velkaro
