// Formatting a coordinate text and filling one slot of the cache.
#include "core/relief/coord_text.h"

namespace velkaro {

void append_r2c(std::string& out, double l, const JobParams& params) {
    if (params.znakpozdzies != 0 && params.znakpozdzies != 1) return;
    append_rounded(out, l, 3, params.znakpozdzies == 0 ? '.' : ',', params.czykrpocalk);
}

std::string r2c(double l, const JobParams& params) {
    std::string s;
    append_r2c(s, l, params);
    return s;
}

char znak_dzies(const RegionalSettings& regional) {
    return regional.decimal_separator;
}

void CoordText::fill(Slot& slot, std::uint32_t bits, float v) {
    slot.key = bits;
    slot.text = format(v);
}

CoordText::Text CoordText::format(float v) {
    scratch_.clear();
    append_r2c(scratch_, v, params_);
    // r2c texts are at most 23 characters (see append_r2c); an empty text leaves a slot empty.
    Text t{};
    t.len = static_cast<std::uint8_t>(std::min(scratch_.size(), sizeof t.text));
    std::memcpy(t.text, scratch_.data(), t.len);
    return t;
}

}  // namespace velkaro
