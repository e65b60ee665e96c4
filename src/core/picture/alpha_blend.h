// Dropping transparency: a pixel with alpha is shown as it would look drawn onto white paper.
#pragma once

#include <cstdint>

#include "core/model/bitmap.h"

namespace velkaro {

/// Red, green and blue (0..255, not premultiplied) with alpha 0..255 blended onto white.
inline std::uint32_t blend_onto_white(unsigned r, unsigned g, unsigned b, unsigned a) {
    const unsigned back = 255 * (255 - a);
    return rgb((r * a + back) / 255, (g * a + back) / 255, (b * a + back) / 255);
}

/// Premultiplied red, green and blue with alpha 0..255 blended onto white.
inline std::uint32_t premultiplied_onto_white(unsigned r, unsigned g, unsigned b, unsigned a) {
    const unsigned add = 255 - a;
    auto ch = [add](unsigned c) { return c + add > 255 ? 255u : c + add; };
    return rgb(ch(r), ch(g), ch(b));
}

}  // namespace velkaro
