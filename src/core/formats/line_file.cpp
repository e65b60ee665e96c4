// Piecewise file reading for the line readers.
#include "core/formats/line_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/text/error.h"

namespace velkaro {

namespace {
constexpr std::size_t kPiece = 1 << 20;
}

FilePieces::FilePieces(const std::filesystem::path& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw Error("Cannot open file \"" + path.string() + "\": " + std::strerror(errno));
    buffer_.resize(kPiece);
}

FilePieces::~FilePieces() {
    if (fd_ >= 0) ::close(fd_);
}

bool FilePieces::next(std::string_view& piece) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw Error("Cannot read file \"" + path_.string() + "\": " + std::strerror(errno));
        piece = std::string_view(buffer_.data(), static_cast<std::size_t>(n));
        return n > 0;
    }
}

std::uint64_t count_file_lines(const std::filesystem::path& path) {
    FilePieces file(path);
    std::uint64_t lines = 1;
    char last = '\0';
    std::string_view piece;
    while (file.next(piece)) {
        // Every CR ends a line, and every LF that does not follow a CR (branch-free, so it vectorises).
        const char* p = piece.data();
        const std::size_t n = piece.size();
        lines += (p[0] == '\r') | ((p[0] == '\n') & (last != '\r'));
        std::uint64_t ends = 0;
        for (std::size_t i = 1; i < n; ++i) ends += (p[i] == '\r') | ((p[i] == '\n') & (p[i - 1] != '\r'));
        lines += ends;
        last = p[n - 1];
    }
    return lines;
}

}  // namespace velkaro
