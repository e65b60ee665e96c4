// Buffering, line numbers and long texts of the G-code line writers.
#include "core/relief/gcode_lines.h"

#include <charconv>

#include "core/io/output_file.h"

namespace velkaro {

void OutputFileSink::write(std::string_view text) {
    file_.write(text);
}

GcodeLines::GcodeLines(TextSink& sink, std::int32_t& aktl, bool numbered)
    : sink_(sink), aktl_(aktl), numbered_(numbered), buffer_(new char[kBufferSize]) {
    pos_ = buffer_.get();
    end_ = pos_ + kBufferSize;
}

void GcodeLines::flush() {
    const std::size_t n = static_cast<std::size_t>(pos_ - buffer_.get());
    pos_ = buffer_.get();
    flushed_ += n;
    sink_.write(std::string_view(buffer_.get(), n));
}

void GcodeLines::append_long(std::string_view text) {
    flush();
    if (text.size() >= kBufferSize) {
        sink_.write(text);
        flushed_ += text.size();
        return;
    }
    std::memcpy(pos_, text.data(), text.size());
    pos_ += text.size();
}

void GcodeLines::renumber(std::int32_t previous) {
    char text[sizeof number_];
    std::memcpy(text, number_, sizeof text);
    // Counting up in text holds while the text holds `previous` and the number stays positive.
    bool counted = false;
    if (number_length_ > 0 && previous == number_value_ && previous >= 0 && aktl_ > 0) {
        std::size_t i = number_length_ - 1;
        while (text[i] == '9') text[i--] = '0';
        if (text[i] != 'N') {
            ++text[i];
            counted = true;
        }
    }
    if (!counted) {
        std::memset(text, 0, sizeof text);
        text[0] = 'N';
        const auto r = std::to_chars(text + 1, text + sizeof text, aktl_);
        number_length_ = static_cast<std::size_t>(r.ptr - text);
    }
    std::memcpy(number_, text, sizeof text);
    number_value_ = aktl_;
}

}  // namespace velkaro
