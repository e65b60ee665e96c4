// Frame-rate caption of the 3D window.
#include "core/preview/frame_rate.h"

#include <cstdio>

namespace velkaro {

std::optional<std::string> FrameRate::frame(std::uint32_t now_ms, char separator) {
    ++frames_;
    const std::uint32_t elapsed = now_ms - start_;  // unsigned: survives the counter's wrap
    if (elapsed < 500) return std::nullopt;
    char text[64];
    std::snprintf(text, sizeof text, "KYV [%.2f FPS]", frames_ * 1000.0 / elapsed);
    std::string caption = text;
    for (char& c : caption)
        if (c == '.') c = separator;
    start(now_ms);
    return caption;
}

}  // namespace velkaro
