// The decimal text of a number that mostly goes up by one: line numbers, mesh indices.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velkaro {

/// An optional prefix character and the decimal digits of a number below 10^14, held in 16
/// bytes as two words. Going up by one changes one word in place, and copying the text out
/// never waits on a narrower store to the same bytes.
class DecimalText {
  public:
    /// `prefix` 0: the digits alone.
    explicit DecimalText(char prefix = 0) : prefix_(prefix) {}

    /// Makes the text that of `value`: counted up in place when it is the value held plus one
    /// and keeps its number of digits, otherwise formatted anew.
    void set(std::int64_t value) {
        if (length_ > 0 && value == value_ + 1 && value >= 1) {
            // Trailing nines become zeros and the digit before them goes up by one.
            const std::size_t first_digit = prefix_ != 0 ? 1 : 0;
            for (std::size_t i = length_; i-- > first_digit;) {
                std::uint64_t& word = words_[i / 8];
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
    /// Writes 16 bytes at `to`, the text first, and returns the text's length.
    std::size_t put(char* to) const {
        const std::uint64_t low = words_[0], high = words_[1];  // one word each: see the class
        std::memcpy(to, &low, sizeof low);
        std::memcpy(to + sizeof low, &high, sizeof high);
        return length_;
    }

  private:
    // Where byte i of a word sits in its value.
    static constexpr unsigned byte_shift(std::size_t i) {
        return std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
    }
    void format(std::int64_t value);

    char prefix_;
    std::uint64_t words_[2] = {};
    std::size_t length_ = 0;
    std::int64_t value_ = 0;
};

}  // namespace velkaro
