// A buffered output file that replaces its target only when the whole write succeeded.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velkaro {

/// Writes into a temporary file beside `target`; commit() flushes, syncs and renames it over the
/// target. Without commit() (an error or a cancel) the temporary file is removed and any earlier
/// file of that name stays as it was. Every failure throws Error naming the file.
class OutputFile {
  public:
    explicit OutputFile(std::filesystem::path target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view text) {
        if (text.size() > kBufferSize - used_) {
            flush_buffer();
            if (text.size() >= kBufferSize) return write_direct(text);
        }
        text.copy(buffer_.data() + used_, text.size());
        used_ += text.size();
    }
    void put(char c) {
        if (used_ == kBufferSize) flush_buffer();
        buffer_[used_++] = c;
    }
    /// Writes `text` followed by CR LF.
    void line(std::string_view text) {
        write(text);
        write("\r\n");
    }
    /// Bytes written so far.
    std::uint64_t size() const { return written_ + used_; }
    const std::filesystem::path& target() const { return target_; }

    /// Makes the written bytes the target file.
    void commit();

  private:
    static constexpr std::size_t kBufferSize = 256 * 1024;
    void flush_buffer();
    void write_direct(std::string_view text);
    void start_writeback();
    [[noreturn]] void fail(const std::string& what);

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    std::string buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t writeback_from_ = 0;  // bytes before this were handed to the disk
};

}  // namespace velkaro
