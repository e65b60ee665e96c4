// Fuzz target: any bytes as a PNG file, with the check sum of every chunk made right first so that
// the fuzzer reaches the image data. Whatever the direct reader takes, libpng must decode to the
// same pixels: its simplified reader for 8 bits and less, and for 16 bits its classic reader,
// whose samples as stored are reduced by the same linear rule.
#include <png.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/picture/alpha_blend.h"
#include "core/picture/png_direct.h"
#include "core/picture/png_read16.h"

namespace {

/// `bytes` with each chunk's check sum recomputed, as far as the chunk lengths hold.
std::string with_check_sums(std::string bytes) {
    auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    for (std::size_t pos = 8; pos + 12 <= bytes.size();) {
        const std::uint32_t length = at(pos) << 24 | at(pos + 1) << 16 | at(pos + 2) << 8 | at(pos + 3);
        if (length > bytes.size() - pos - 12) break;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + pos + 4), static_cast<uInt>(length + 4)));
        for (int i = 0; i < 4; ++i) bytes[pos + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
        pos += 12 + length;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = with_check_sums(std::string(reinterpret_cast<const char*>(data), size));
    const std::optional<velkaro::Bitmap> direct = velkaro::decode_png_directly(file);
    if (!direct) return 0;
    if (static_cast<unsigned char>(file[24]) ==
        16) {  // IHDR's bit depth; the direct reader checked the layout
        if (velkaro::decode_png16(file).pixels() != direct->pixels()) std::abort();
        return 0;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) std::abort();
    if (static_cast<int>(image.width) != direct->width() ||
        static_cast<int>(image.height) != direct->height())
        std::abort();
    velkaro::Bitmap reference(direct->width(), direct->height());
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&image, nullptr, reference.pixels().data(), 0, nullptr)) std::abort();
    png_image_free(&image);
    for (std::uint32_t& p : reference.pixels()) {
        const unsigned a = p >> 24;
        p = a == 255 ? p & 0xFFFFFFu
                     : velkaro::blend_onto_white(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, a);
    }
    if (reference.pixels() != direct->pixels()) std::abort();
    return 0;
}
