// Line assembly for the G-code writers.
#include "core/relief/gcode_lines.h"

#include <charconv>

#include "core/io/output_file.h"

namespace velkaro {

void OutputFileSink::write(std::string_view text) { file_.write(text); }

void GcodeLines::put(std::string_view text, bool rapid) {
    // Unsigned addition: the counter wraps like the 32-bit field instead of overflowing.
    aktl_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(aktl_) + 1u);
    ++lines_;
    line_.clear();
    if (numbered_) {
        char digits[16];
        digits[0] = 'N';
        const auto r = std::to_chars(digits + 1, digits + sizeof digits, aktl_);
        *r.ptr = ' ';
        line_.append(digits, r.ptr + 1);
    }
    if (rapid) line_.append("G0 ");
    line_.append(text);
    line_.append("\r\n");
    sink_.write(line_);
}

}  // namespace velkaro
