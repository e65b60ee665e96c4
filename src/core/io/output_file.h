// A buffered output file that replaces its target only when the whole write succeeded; large
// outputs can be written by a thread of their own while the caller formats the next bytes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velkaro {

/// How an OutputFile hands its bytes to the system.
enum class Writing {
    inline_,  ///< on the calling thread
    /// on a thread of the file's own when work_threads() is 2 or more, once the file has passed
    /// OutputFile::kInlineBytes; before that, and for smaller files, on the calling thread,
    /// which costs less than handing blocks over
    background,
};

/// Writes into a temporary file beside `target`; commit() flushes, syncs and renames it over the
/// target. Without commit() (an error or a cancel) the temporary file is removed and any earlier
/// file of that name stays as it was. Every failure throws Error naming the file; with a
/// background writer a failed write is reported by the next write that hands over a buffer, or
/// by commit(). The bytes written are the same either way.
class OutputFile {
  public:
    /// The bytes a Writing::background file writes on the calling thread before its own starts.
    static constexpr std::uint64_t kInlineBytes = std::uint64_t{32} << 20;

    /// With Writing::background, the first `inline_bytes` bytes are written on the calling thread.
    explicit OutputFile(std::filesystem::path target, Writing writing = Writing::inline_,
                        std::uint64_t inline_bytes = kInlineBytes);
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
    std::uint64_t size() const { return handed_ + used_; }
    const std::filesystem::path& target() const { return target_; }

    /// Makes the written bytes the target file. With `cancelled`, the sync to the disk is waited
    /// for on another thread while `cancelled` is asked every 10 ms; when it says true, the
    /// target stays as it was and Cancelled is thrown (the temporary file goes once its sync ends).
    void commit(const std::function<bool()>& cancelled = {});

  private:
    static constexpr std::size_t kBufferSize = 256 * 1024;
    // Buffers waiting for the background writer at most; the caller waits beyond.
    static constexpr std::size_t kQueued = 4;
    void flush_buffer();
    // fsync of the written bytes, asking `cancelled` meanwhile when given.
    void sync_data(const std::function<bool()>& cancelled);
    void write_direct(std::string_view text);
    std::string take_spare();
    void write_all(std::string_view text);
    void start_writeback();
    void hand_over(std::string block);
    void start_writer_when_due();
    void writer_loop();
    void stop_writer();
    void check_writer();
    [[noreturn]] void fail(const std::string& what, int error);

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    std::string buffer_;
    std::size_t used_ = 0;
    std::uint64_t handed_ = 0;          // bytes passed on by write_direct or hand_over
    std::uint64_t written_ = 0;         // bytes in the file (writer's side)
    std::uint64_t writeback_from_ = 0;  // bytes before this were handed to the disk

    // The background writer: full blocks in order, spare blocks, and the first write error.
    bool background_ = false;  // a writer thread is to start at inline_bytes_
    std::uint64_t inline_bytes_;
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::vector<std::string> spare_;
    bool closing_ = false;
    int write_error_ = 0;
};

/// Finishes `file` (commit) on a thread of its own when work_threads() is 2 or more, otherwise
/// at once (a failure then throws Error). Commits of one target finish in the order started.
void commit_in_background(std::unique_ptr<OutputFile> file);

/// Waits for every commit started by commit_in_background; throws Error with the first failure
/// among them that no report function took (each failure is reported once).
void wait_background_commits();

/// From now on hands each failure of a background commit to `report` as it happens, on the
/// committing thread, instead of keeping it for wait_background_commits; an empty function
/// keeps them again.
void report_background_failures(std::function<void(const std::string&)> report);

}  // namespace velkaro
