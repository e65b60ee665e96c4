// The working picture: 32-bit pixels 0x00BBGGRR, x from the left, y from the top.
#pragma once

#include <cstdint>
#include <vector>

#include "core/io/big_memory.h"

namespace velkaro {

/// Colour value returned for a pixel outside the picture: equal to no colour.
inline constexpr std::uint32_t kOutsideColour = 0xFFFFFFFFu;
inline constexpr std::uint32_t kWhite = 0x00FFFFFFu;
inline constexpr std::uint32_t kBlack = 0;

/// Packs red, green and blue (0..255) into 0x00BBGGRR.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

class Bitmap {
  public:
    Bitmap() = default;
    /// A picture of the given size filled with `fill`.
    Bitmap(int width, int height, std::uint32_t fill = kWhite)
        : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
        const std::size_t count = static_cast<std::size_t>(width_) * height_;
        // A large picture's fresh memory is asked for huge pages and made present in one call
        // before the fill first touches it.
        pixels_.reserve(count);
        if (count >= kLargePicture) {
            advise_huge_pages(pixels_.data(), count * sizeof(std::uint32_t));
            populate_now(pixels_.data(), count * sizeof(std::uint32_t));
        }
        pixels_.assign(count, fill);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    /// The colour at (x, y); kOutsideColour outside the picture.
    std::uint32_t pixel(int x, int y) const { return contains(x, y) ? pixels_[index(x, y)] : kOutsideColour; }
    /// Sets (x, y); writes outside the picture are ignored.
    void set_pixel(int x, int y, std::uint32_t colour) {
        if (contains(x, y)) pixels_[index(x, y)] = colour & 0x00FFFFFFu;
    }

    /// Row-major pixels, top row first.
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    std::vector<std::uint32_t>& pixels() { return pixels_; }

    bool operator==(const Bitmap&) const = default;

  private:
    // Pixels from which a new picture's memory is made ready before its fill (1 MiB).
    static constexpr std::size_t kLargePicture = std::size_t{1} << 18;
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace velkaro
