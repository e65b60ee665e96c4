// Fuzz target: the whole decoding path of a picture file. The first byte chooses the kind the
// file name would have given (BMP, JPEG, PNG, TIFF, icon, metafile, GIF); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/picture/picture_decode.h"
#include "core/text/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velkaro::PictureKind;
    if (size == 0) return 0;
    static constexpr PictureKind kinds[] = {PictureKind::bmp, PictureKind::jpg, PictureKind::png,
                                            PictureKind::tif, PictureKind::ico, PictureKind::wmf,
                                            PictureKind::gif};
    const PictureKind kind = kinds[data[0] % 7];
    try {
        velkaro::decode_picture(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), kind);
    } catch (const velkaro::Error&) {
    }
    return 0;
}
