// Size limits every picture decoder checks before it allocates anything.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velkaro {

/// The largest width or height of a picture we load, pixels.
inline constexpr std::int64_t kMaxPictureSide = 30000;
/// The largest number of pixels of a picture we load.
inline constexpr std::int64_t kMaxPicturePixels = 200'000'000;

/// Throws Error unless 1 <= width, height <= kMaxPictureSide and width x height <= kMaxPicturePixels.
void check_picture_size(std::int64_t width, std::int64_t height);

/// Throws Error when `bytes` bytes of coded data cannot hold `pixels` pixels at the coding's
/// best possible ratio of `max_pixels_per_byte` (or of any other unit the coding packs): the header
/// lies about the size.
void check_data_holds(std::int64_t pixels, std::size_t bytes, std::int64_t max_pixels_per_byte);

}  // namespace velkaro
