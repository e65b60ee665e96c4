// 16-bit picture samples: the one rule that reduces them to the working picture's 8 bits.
#pragma once

namespace velkaro {

/// The 16-bit sample `v` (0..65535) as 8 bits: round(v / 257), the exact linear map of 0..65535
/// onto 0..255 (no sample falls halfway).
constexpr unsigned reduce16(unsigned v) {
    return (v * 255 + 32895) >> 16;
}

}  // namespace velkaro
