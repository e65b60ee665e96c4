// Formatting the decimal text anew.
#include "core/text/decimal_text.h"

#include <algorithm>
#include <charconv>

namespace velkaro {

void DecimalText::format(std::int64_t value) {
    char text[40] = {};
    char* begin = text;
    if (prefix_ != 0) *begin++ = prefix_;
    char* end = std::to_chars(begin, text + sizeof text, value).ptr;
    // Numbers of 15 characters or more do not occur here (10^14 pixels or lines).
    length_ = std::min(static_cast<std::size_t>(end - text), kSize);
    std::memcpy(&low_, text, sizeof low_);
    std::memcpy(&high_, text + sizeof low_, sizeof high_);
    value_ = value;
}

}  // namespace velkaro
