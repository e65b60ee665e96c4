// Buffering and long texts of the G-code line writers.
#include "core/relief/gcode_lines.h"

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
    // Resets the cursor before writing, so a sink that throws leaves the buffer empty instead of
    // holding text to send again.
    pos_ = buffer_.get();
    sink_.write(std::string_view(buffer_.get(), n));
}

char* GcodeLines::append_long(char* at, std::string_view text) {
    pos_ = at;
    // The begun line up to `at` goes out first, so the text still follows its prefix.
    flush();
    // A text that would leave less than kLineRoom after it goes straight to the sink; the cursor
    // returned is the empty buffer's start.
    if (text.size() + kLineRoom > kBufferSize) {
        sink_.write(text);
        return pos_;
    }
    std::memcpy(pos_, text.data(), text.size());
    return pos_ + text.size();
}

}  // namespace velkaro
