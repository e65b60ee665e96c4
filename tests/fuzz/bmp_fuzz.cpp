// Fuzz target: any bytes given to our BMP reader, as a file and as an icon's DIB, either decode
// or throw Error; a decoded picture survives the writer and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/picture/bmp.h"
#include "core/text/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const velkaro::Bitmap picture = velkaro::read_bmp(bytes);
        if (velkaro::read_bmp(velkaro::encode_bmp(picture)) != picture) std::abort();
    } catch (const velkaro::Error&) {
    }
    try {
        velkaro::read_icon_dib(bytes.size() > 14 ? bytes.substr(14) : bytes);
    } catch (const velkaro::Error&) {
    }
    return 0;
}
