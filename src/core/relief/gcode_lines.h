// The G-code line writers: optional "N" line numbers, rapid-move prefix, CR LF, written through
// one buffer to a sink.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/text/decimal_text.h"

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
    /// Room a begun line always has for the texts written at its cursor.
    static constexpr std::size_t kLineRoom = 512;

    GcodeLines(TextSink& sink, std::int32_t& aktl, bool numbered);

    /// One line: "N<aktl> " when numbered, then `text`, then CR LF.
    void p(std::string_view text) { end_line(append_at(begin_line(false), text)); }
    /// The same output as p; used for feed moves.
    void pg1(std::string_view text) { p(text); }
    /// One rapid move: the prefix, "G0 ", then `text`.
    void pg0(std::string_view text) { end_line(append_at(begin_line(true), text)); }

    /// Begins a line in place: advances the line number, writes the prefix (with "G0 " when
    /// `rapid`) and returns the cursor where the line's text goes. The caller writes texts at
    /// the cursor directly, at most kLineRoom bytes after begin_line or append_at, longer ones
    /// through append_at, and ends the line with end_line at the cursor.
    char* begin_line(bool rapid) {
        if (static_cast<std::size_t>(end_ - pos_) < kLineRoom) flush();
        next_number();
        char* at = pos_;
        if (numbered_) {
            at += number_.put(at);
            *at++ = ' ';
        }
        if (rapid) {
            std::memcpy(at, "G0 ", 3);
            at += 3;
        }
        return at;
    }
    /// Appends text of any length at the cursor `at` of the line begun last; returns the cursor
    /// after it, with kLineRoom bytes of room again.
    char* append_at(char* at, std::string_view text) {
        if (text.size() + kLineRoom > static_cast<std::size_t>(end_ - at)) return append_long(at, text);
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }
    /// Ends the line begun last, whose text runs up to the cursor `at`, with CR LF.
    void end_line(char* at) {
        if (end_ - at < 2) {
            pos_ = at;
            flush();
            at = pos_;
        }
        at[0] = '\r';
        at[1] = '\n';
        pos_ = at + 2;
        ++lines_;
    }
    /// Writes everything buffered to the sink.
    void flush();

    /// Lines written through this writer.
    std::uint64_t lines() const { return lines_; }

  private:
    // Larger than OutputFile's own buffer, so that full chunks go straight to the file.
    static constexpr std::size_t kBufferSize = 512 * 1024;
    /// Advances aktl and, when numbered, the text of its number.
    void next_number() {
        // Unsigned addition: the counter wraps like the 32-bit field instead of overflowing.
        aktl_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(aktl_) + 1u);
        if (numbered_) number_.set(aktl_);
    }
    char* append_long(char* at, std::string_view text);

    TextSink& sink_;
    std::int32_t& aktl_;
    bool numbered_;
    std::unique_ptr<char[]> buffer_;
    char* pos_;  // end of the last line ended
    char* end_;
    std::uint64_t lines_ = 0;
    DecimalText number_{'N'};  // "N" and the digits of aktl
};

}  // namespace velkaro
