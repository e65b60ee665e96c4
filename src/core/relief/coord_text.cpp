// Filling one slot of the coordinate text cache.
#include "core/relief/coord_text.h"

namespace velkaro {

void CoordText::fill(Slot& slot, std::uint32_t bits, float v) {
    scratch_.clear();
    append_r2c(scratch_, v, params_);
    // r2c texts are at most 23 characters (see append_r2c); an empty text leaves the slot empty.
    slot.key = bits;
    slot.len = static_cast<std::uint8_t>(std::min(scratch_.size(), sizeof slot.text));
    std::memcpy(slot.text, scratch_.data(), slot.len);
}

}  // namespace velkaro
