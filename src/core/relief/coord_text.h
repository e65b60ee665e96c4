// Coordinate texts (r2c) of 4-byte values, remembered so that the few thousand distinct X, Y
// and Z values of a relief are formatted once each.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/model/params.h"
#include "core/text/number_format.h"

namespace velkaro {

/// Appends the coordinate text of l: zaokr(l, 3) in the general form, a mark after whole numbers
/// when `czykrpocalk`, "." or "," as `znakpozdzies` says (0 or 1; any other value writes nothing).
void append_r2c(std::string& out, double l, const JobParams& params);
/// The coordinate text of l (see append_r2c).
std::string r2c(double l, const JobParams& params);
/// The locale's decimal separator.
char znak_dzies(const RegionalSettings& regional);

/// r2c of 4-byte values with the options of one run, through a direct-mapped cache.
class CoordText {
  public:
    /// One coordinate's text; `text` is readable in full whatever its length.
    struct Text {
        std::uint8_t len = 0;
        char text[27];
    };

    explicit CoordText(const JobParams& params) : params_(params), slots_(kSlots) {}

    /// Appends r2c(v) to `out`; the same text append_r2c writes.
    void append(std::string& out, float v) {
        const Text& t = find(v);
        out.append(t.text, t.len);
    }
    /// Writes `t` at the cursor `at`, which has room for all of t.text, and returns the cursor
    /// after the text.
    static char* put(char* at, const Text& t) {
        std::memcpy(at, t.text, sizeof t.text);
        return at + t.len;
    }

    /// The text of v, from the cache.
    const Text& find(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Slot& slot = slots_[(bits * 2654435761u) >> (32 - kSlotBits)];
        if (slot.text.len == 0 || slot.key != bits) fill(slot, bits, v);
        return slot.text;
    }
    /// The text of v, formatted now.
    Text format(float v);

  private:
    static constexpr int kSlotBits = 14;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    struct Slot {
        std::uint32_t key = 0;
        Text text;  // len 0: empty
    };
    void fill(Slot& slot, std::uint32_t bits, float v);

    JobParams params_;
    std::vector<Slot> slots_;
    std::string scratch_;
};

}  // namespace velkaro
