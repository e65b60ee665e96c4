// The 16-bit samples of the working picture, kept beside its 8-bit pixels when the file had them,
// so that depths can take all their levels.
#pragma once

#include <cstdint>

#include "core/io/big_memory.h"

namespace velkaro {

/// Grey or red, green and blue samples 0..65535 for every pixel, row by row from the top, any
/// alpha already blended onto white; empty when the picture has no 16-bit samples.
class DeepSamples {
  public:
    DeepSamples() = default;
    /// Samples of a `width` x `height` picture with `channels` (1 grey, 3 colour), all zero.
    DeepSamples(int width, int height, int channels)
        : width_(width),
          height_(height),
          channels_(channels),
          samples_(static_cast<std::size_t>(width) * height * channels) {}

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    bool empty() const { return channels_ == 0; }

    /// The first sample of row y.
    std::uint16_t* row(int y) { return samples_.data() + static_cast<std::size_t>(y) * width_ * channels_; }
    const std::uint16_t* row(int y) const {
        return samples_.data() + static_cast<std::size_t>(y) * width_ * channels_;
    }
    /// The brightness of pixel (x, y): (R + G + B) / 3 rounded, 0..65535.
    std::int32_t brightness(int x, int y) const {
        const std::uint16_t* p = row(y) + static_cast<std::size_t>(x) * channels_;
        if (channels_ == 1) return p[0];
        // A third is never a half: the rounded mean is (sum + 1) / 3 truncated.
        return (std::int32_t{p[0]} + p[1] + p[2] + 1) / 3;
    }

  private:
    int width_ = 0;
    int height_ = 0;
    int channels_ = 0;
    ZeroedArray<std::uint16_t> samples_;
};

}  // namespace velkaro
