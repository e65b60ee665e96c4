// The decimal text of a number that mostly goes up by one: line numbers, mesh indices.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velkaro {

/// An optional prefix character and the decimal digits of a number below 10^14, held in 16
/// bytes as two words. Going up by one changes words in place, and copying the text out reads
/// each word alone, so it never waits on a store to part of what it reads.
class DecimalText {
  public:
    /// `prefix` 0: the digits alone.
    explicit DecimalText(char prefix = 0) : prefix_(prefix) {}
    static constexpr std::size_t kSize = 16;  ///< bytes put() writes

    /// Makes the text that of `value`: counted up in place when it is the value held plus one
    /// and keeps its number of digits, otherwise formatted anew.
    void set(std::int64_t value) {
        if (length_ > 0 && value == value_ + 1 && value >= 1) {
            // Trailing nines become zeros and the digit before them goes up by one.
            const std::size_t first_digit = prefix_ != 0 ? 1 : 0;
            for (std::size_t i = length_; i-- > first_digit;) {
                std::uint64_t& word = i < 8 ? low_ : high_;
                const unsigned shift = byte_shift(i % 8);
                if (((word >> shift) & 0xFF) != '9') {
                    word += std::uint64_t{1} << shift;
                    value_ = value;
                    return;
                }
                word -= std::uint64_t{9} << shift;
            }
        }
        format(value);
    }
    /// The value whose text is held.
    std::int64_t value() const { return value_; }
    /// Characters of the text.
    std::size_t length() const { return length_; }
    /// Writes kSize bytes at `to`, the text first, and returns the text's length.
    std::size_t put(char* to) const {
        std::memcpy(to, &low_, sizeof low_);
        std::memcpy(to + sizeof low_, &high_, sizeof high_);
        return length_;
    }

  private:
    // Where byte i of a word sits in its value.
    static constexpr unsigned byte_shift(std::size_t i) {
        return std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
    }
    void format(std::int64_t value);

    // The two words are kept apart so that the copy cannot become one load of both.
    std::uint64_t low_ = 0;  // bytes 0..7 of the text
    char prefix_;
    std::size_t length_ = 0;
    std::int64_t value_ = 0;
    std::uint64_t high_ = 0;  // bytes 8..15
};

}  // namespace velkaro
