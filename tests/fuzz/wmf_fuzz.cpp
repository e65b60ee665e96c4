// Fuzz target: any bytes given to convertwmf2bmp either draw a picture or throw Error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/picture/wmf.h"
#include "core/text/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        velkaro::convertwmf2bmp(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const velkaro::Error&) {
    }
    return 0;
}
