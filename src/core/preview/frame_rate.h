// The 3D window's frame-rate caption, counted over intervals of at least half a second.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velkaro {

/// Counts frames and gives the caption "KYV [61.25 FPS]" once 500 ms or more have passed.
class FrameRate {
  public:
    /// Starts a new interval at `now_ms`.
    void start(std::uint32_t now_ms) {
        frames_ = 0;
        start_ = now_ms;
    }
    /// One frame drawn at `now_ms`; the caption when the interval is over, with `separator`.
    std::optional<std::string> frame(std::uint32_t now_ms, char separator);

  private:
    int frames_ = 0;
    std::uint32_t start_ = 0;
};

}  // namespace velkaro
