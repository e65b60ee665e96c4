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

}  // namespace velkaro
