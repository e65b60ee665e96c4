// Temporary file, buffered writes, fsync and rename.
#include "core/io/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/text/error.h"

namespace velkaro {

OutputFile::OutputFile(std::filesystem::path target)
    : target_(std::move(target)), buffer_(kBufferSize, '\0') {
    std::string pattern = target_.string() + ".tmpXXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) fail("Cannot create file");
    temp_ = pattern;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
    }
}

void OutputFile::fail(const std::string& what) {
    const std::string reason = std::strerror(errno);
    throw Error(what + " \"" + target_.string() + "\": " + reason);
}

void OutputFile::write_direct(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("Cannot write file");
        }
        written_ += static_cast<std::uint64_t>(n);
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    start_writeback();
}

void OutputFile::start_writeback() {
#ifdef __linux__
    // Hands every full stretch to the disk while writing goes on, so the final fsync waits only
    // for the last one. A failure here changes nothing: fsync reports what matters.
    constexpr std::uint64_t kStretch = 8u << 20;
    if (written_ - writeback_from_ < kStretch) return;
    const std::uint64_t end = written_ - written_ % kStretch;
    ::sync_file_range(fd_, static_cast<off_t>(writeback_from_), static_cast<off_t>(end - writeback_from_),
                      SYNC_FILE_RANGE_WRITE);
    writeback_from_ = end;
#endif
}

void OutputFile::flush_buffer() {
    const std::size_t n = used_;
    used_ = 0;
    write_direct(std::string_view(buffer_.data(), n));
}

void OutputFile::commit() {
    flush_buffer();
    // mkstemp creates the file readable by the owner only; give it the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    if (::fsync(fd_) != 0) fail("Cannot write file");
    if (::close(fd_) != 0) {
        fd_ = -1;
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
        fail("Cannot write file");
    }
    fd_ = -1;
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int saved = errno;
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
        errno = saved;
        fail("Cannot replace file");
    }
}

}  // namespace velkaro
