// The G-code line writers: optional "N" line numbers, rapid-move prefix, CR LF, written through
// one buffer to a sink.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/relief/decimal_text.h"

namespace velkaro {

class OutputFile;

/// Where written lines go: a file being written, or a string in tests.
class TextSink {
  public:
    virtual ~TextSink() = default;
    /// Appends `text` as it is; throws Error when the write fails.
    virtual void write(std::string_view text) = 0;
};

/// Collects everything in memory.
class StringSink : public TextSink {
  public:
    void write(std::string_view text) override { text_.append(text); }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

/// Forwards to an OutputFile (which replaces its target on commit).
class OutputFileSink : public TextSink {
  public:
    explicit OutputFileSink(OutputFile& file) : file_(file) {}
    void write(std::string_view text) override;

  private:
    OutputFile& file_;
};

/// The line writers `p`, `pg1` and `pg0` over one sink. `aktl` is the job's running line number:
/// every line adds 1 before it is written, whether or not numbers are written. Lines collect in
/// a buffer: call flush() before the sink's output is used.
class GcodeLines {
  public:
    /// Room a begun line always has for append_small.
    static constexpr std::size_t kLineRoom = 512;

    GcodeLines(TextSink& sink, std::int32_t& aktl, bool numbered);

    /// One line: "N<aktl> " when numbered, then `text`, then CR LF.
    void p(std::string_view text) {
        start(false);
        append(text);
        finish();
    }
    /// The same output as p; used for feed moves.
    void pg1(std::string_view text) { p(text); }
    /// One rapid move: the prefix, "G0 ", then `text`.
    void pg0(std::string_view text) {
        start(true);
        append(text);
        finish();
    }

    /// Begins a line in place: advances the line number and writes the prefix (with "G0 " when
    /// `rapid`); the caller appends the text and calls finish().
    void start(bool rapid) {
        if (static_cast<std::size_t>(end_ - pos_) < kLineRoom) flush();
        next_number();
        if (numbered_) {
            pos_ += number_.put(pos_);
            *pos_++ = ' ';
        }
        if (rapid) {
            std::memcpy(pos_, "G0 ", 3);
            pos_ += 3;
        }
        text_start_ = position();
    }
    /// Appends text of any length to the line begun last.
    void append(std::string_view text) {
        if (text.size() > static_cast<std::size_t>(end_ - pos_)) return append_long(text);
        std::memcpy(pos_, text.data(), text.size());
        pos_ += text.size();
    }
    /// Appends `length` <= N bytes of `text`, which must be readable for N bytes; at most
    /// kLineRoom bytes in all per line may come this way, before any append() of a long text.
    template <std::size_t N>
    void append_small(const char (&text)[N], std::size_t length) {
        std::memcpy(pos_, text, N);
        pos_ += length;
    }
    void put(char c) { *pos_++ = c; }
    /// Bytes of text (after the prefix) in the line begun last.
    std::uint64_t text_length() const { return position() - text_start_; }
    /// Ends the line begun last with CR LF.
    void finish() {
        if (pos_ == end_) flush();
        *pos_++ = '\r';
        if (pos_ == end_) flush();
        *pos_++ = '\n';
        ++lines_;
    }
    /// Writes everything buffered to the sink.
    void flush();

    /// Lines written through this writer.
    std::uint64_t lines() const { return lines_; }

  private:
    // Larger than OutputFile's own buffer, so that full chunks go straight to the file.
    static constexpr std::size_t kBufferSize = 512 * 1024;
    std::uint64_t position() const { return flushed_ + static_cast<std::uint64_t>(pos_ - buffer_.get()); }
    /// Advances aktl and, when numbered, the text of its number.
    void next_number() {
        // Unsigned addition: the counter wraps like the 32-bit field instead of overflowing.
        aktl_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(aktl_) + 1u);
        if (numbered_) number_.set(aktl_);
    }
    void append_long(std::string_view text);

    TextSink& sink_;
    std::int32_t& aktl_;
    bool numbered_;
    std::unique_ptr<char[]> buffer_;
    char* pos_;
    char* end_;
    std::uint64_t flushed_ = 0;     // bytes handed to the sink
    std::uint64_t text_start_ = 0;  // position where the current line's text begins
    std::uint64_t lines_ = 0;
    DecimalText number_{'N'};  // "N" and the digits of aktl
};

}  // namespace velkaro
