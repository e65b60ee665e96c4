// Fuzz target: any bytes given to our icon reader either decode or throw Error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/picture/ico_decode.h"
#include "core/text/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        velkaro::decode_ico(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const velkaro::Error&) {
    }
    return 0;
}
