// The brightness of a colour, as the tone filters, the colour read-out and the relief model see it.
#pragma once

#include <cstdint>

namespace velkaro {

/// Brightness 0..255 of a 0x00BBGGRR colour: the mean of red, green and blue, rounded.
constexpr std::int32_t oddjasn(std::uint32_t kolorj) {
    const std::uint32_t sum = (kolorj & 0xFF) + ((kolorj >> 8) & 0xFF) + ((kolorj >> 16) & 0xFF);
    // A third is never one half, so rounding to nearest is (sum + 1) / 3.
    return static_cast<std::int32_t>((sum + 1) / 3);
}

}  // namespace velkaro
