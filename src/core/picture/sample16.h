// 16-bit picture samples: the one rule that reduces them to the working picture's 8 bits, and
// their alpha blended onto white at full precision for the samples kept.
#pragma once

namespace velkaro {

/// The 16-bit sample `v` (0..65535) as 8 bits: round(v / 257), the exact linear map of 0..65535
/// onto 0..255 (no sample falls halfway).
constexpr unsigned reduce16(unsigned v) {
    return (v * 255 + 32895) >> 16;
}

/// A 16-bit sample `v` with straight alpha `a` (0..65535) blended onto white, rounded.
constexpr unsigned blend16_onto_white(unsigned v, unsigned a) {
    const unsigned long long sum = 1ULL * v * a + 65535ULL * (65535 - a);
    return static_cast<unsigned>((sum + 32767) / 65535);
}

/// A 16-bit sample `v` premultiplied by alpha `a` blended onto white, at most 65535.
constexpr unsigned premultiplied16_onto_white(unsigned v, unsigned a) {
    const unsigned sum = v + (65535 - a);
    return sum > 65535 ? 65535 : sum;
}

}  // namespace velkaro
