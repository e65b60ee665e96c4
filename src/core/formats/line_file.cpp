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

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// The top bit of each byte of `x` that is zero, and no other bit.
std::uint64_t zero_bytes(std::uint64_t x) {
    constexpr std::uint64_t low7 = 0x7F * kEveryByte;
    return ~(((x & low7) + low7) | x | low7);
}

// The number of bytes marked by zero_bytes.
std::uint64_t marked(std::uint64_t flags) {
    return ((flags >> 7) * kEveryByte) >> 56;
}

}  // namespace

std::uint64_t count_file_lines(const std::filesystem::path& path) {
    FilePieces file(path);
    std::uint64_t lines = 1;
    char last = '\0';
    std::string_view piece;
    while (file.next(piece)) {
        // Every CR ends a line, and every LF that does not follow a CR; eight bytes at a time.
        const char* p = piece.data();
        const std::size_t n = piece.size();
        std::uint64_t after_cr = last == '\r' ? 0x80 : 0;  // the flag of the byte before the word's first
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            const std::uint64_t cr = zero_bytes(word ^ ('\r' * kEveryByte));
            const std::uint64_t lf = zero_bytes(word ^ ('\n' * kEveryByte));
            lines += marked(cr) + marked(lf & ~((cr << 8) | after_cr));
            after_cr = (cr >> 56) & 0x80;
        }
        for (; i < n; ++i) {
            const char before = i > 0 ? p[i - 1] : last;
            lines += (p[i] == '\r') | ((p[i] == '\n') & (before != '\r'));
        }
        last = p[n - 1];
    }
    return lines;
}

}  // namespace velkaro
