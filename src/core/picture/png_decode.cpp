// PNG pictures: the plain ones read directly, other 16-bit ones through libpng's classic reader,
// all others through libpng's simplified reader, decoded straight into the picture's pixels.
#include "core/picture/png_decode.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "core/picture/alpha_blend.h"
#include "core/picture/picture_limits.h"
#include "core/picture/png_direct.h"
#include "core/picture/png_read16.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

/// Deflate never packs more than 1032 bytes into one.
constexpr std::int64_t kDeflateMaxRatio = 1032;

struct ImageGuard {
    png_image* image;
    ~ImageGuard() { png_image_free(image); }
};

std::string message_of(const png_image& image) {
    const std::size_t n = strnlen(image.message, sizeof image.message);
    return n ? "PNG: " + std::string(image.message, n) : std::string("the PNG data is damaged");
}

}  // namespace

Bitmap decode_png(std::string_view bytes, const SizeSeen& size_seen, DeepSamples* deep) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{&image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) throw Error(message_of(image));
    const std::int64_t w = image.width, h = image.height;
    check_picture_size(w, h);
    // Even at one bit per pixel the rows need this many bytes before compression.
    const std::int64_t least_raw_bytes = ((w + 7) / 8 + 1) * h;
    check_data_holds(least_raw_bytes, bytes.size(), kDeflateMaxRatio);
    if (size_seen) size_seen(static_cast<int>(w), static_cast<int>(h));
    if (std::optional<Bitmap> direct = decode_png_directly(bytes, deep)) return std::move(*direct);
    // The simplified reader would take 16-bit samples for linear light and bend them.
    if (image.format & PNG_FORMAT_FLAG_LINEAR) return decode_png16(bytes, deep);

    Bitmap out(static_cast<int>(w), static_cast<int>(h), kWhite);
    image.format = PNG_FORMAT_RGBA;  // bytes R, G, B, A: one 32-bit pixel 0xAABBGGRR each
    if (!png_image_finish_read(&image, nullptr, out.pixels().data(), 0, nullptr))
        throw Error(message_of(image));
    for (std::uint32_t& p : out.pixels()) {
        const unsigned a = p >> 24;
        p = a == 255 ? p & 0x00FFFFFFu : blend_onto_white(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, a);
    }
    return out;
}

}  // namespace velkaro
