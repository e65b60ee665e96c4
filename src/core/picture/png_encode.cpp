// PNG writing: the colours become 8-bit RGB rows, libpng compresses them in memory.
#include "core/picture/png_encode.h"

#include <png.h>

#include <cstring>

#include "core/text/error.h"

namespace velkaro {

std::string encode_png(int width, int height, const std::vector<std::uint32_t>& colours) {
    // The product is taken in size_t, so a vector that does not hold exactly one colour per pixel
    // is refused before any pixel is read.
    if (width <= 0 || height <= 0 || colours.size() != static_cast<std::size_t>(width) * height)
        throw Error("PNG: no picture to write");
    std::vector<std::uint8_t> rgb(colours.size() * 3);
    // Colours are 0x00BBGGRR, so the low byte is red: 0x00336699 gives red 0x99, green 0x66, blue
    // 0x33.
    for (std::size_t k = 0; k < colours.size(); ++k) {
        rgb[3 * k] = static_cast<std::uint8_t>(colours[k]);
        rgb[3 * k + 1] = static_cast<std::uint8_t>(colours[k] >> 8);
        rgb[3 * k + 2] = static_cast<std::uint8_t>(colours[k] >> 16);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    const auto stride = static_cast<png_int_32>(3 * width);
    // With no buffer, libpng only reports in `size` how many bytes the file needs; the second call
    // writes into a string of that length.
    bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), stride, nullptr);
    std::string out(ok ? size : 0, '\0');
    ok = ok && png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), stride, nullptr);
    // Frees libpng's state on success and failure alike, before any throw.
    png_image_free(&image);
    if (!ok)
        throw Error("PNG: the picture of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels cannot be written");
    // Keeps only the byte count the writing call left in `size`.
    out.resize(size);
    return out;
}

}  // namespace velkaro
