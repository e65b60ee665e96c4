// The G-code line writers: optional "N" line numbers, rapid-move prefix, CR LF, one buffered sink.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

/// Forwards to an OutputFile (which buffers and replaces its target on commit).
class OutputFileSink : public TextSink {
public:
    explicit OutputFileSink(OutputFile& file) : file_(file) {}
    void write(std::string_view text) override;

private:
    OutputFile& file_;
};

/// The line writers `p`, `pg1` and `pg0` over one sink. `aktl` is the job's running line number:
/// every line adds 1 before it is written, whether or not numbers are written.
class GcodeLines {
public:
    GcodeLines(TextSink& sink, std::int32_t& aktl, bool numbered) : sink_(sink), aktl_(aktl), numbered_(numbered) {}

    /// One line: "N<aktl> " when numbered, then `text`, then CR LF.
    void p(std::string_view text) { put(text, false); }
    /// The same output as p; used for feed moves.
    void pg1(std::string_view text) { put(text, false); }
    /// One rapid move: the prefix, "G0 ", then `text`.
    void pg0(std::string_view text) { put(text, true); }

    /// Lines written through this writer.
    std::uint64_t lines() const { return lines_; }

private:
    void put(std::string_view text, bool rapid);

    TextSink& sink_;
    std::int32_t& aktl_;
    bool numbered_;
    std::string line_;  // reused, so writing a line allocates nothing once it has grown
    std::uint64_t lines_ = 0;
};

}  // namespace velkaro
