// Reading a text file line by line in pieces, so a reader's memory follows what it keeps rather
// than the file's size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velkaro {

/// The bytes of a file in consecutive pieces of at most 1 MiB.
class FilePieces {
  public:
    /// Opens `path`; throws Error "Cannot open file ..." naming it.
    explicit FilePieces(const std::filesystem::path& path);
    ~FilePieces();
    FilePieces(const FilePieces&) = delete;
    FilePieces& operator=(const FilePieces&) = delete;

    /// The next piece in `piece`; false at the end of the file. Throws Error when reading fails.
    bool next(std::string_view& piece);

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::string buffer_;
};

/// Calls `on_line(std::string_view)` for every line of the file at `path` exactly as for_each_line
/// does for its whole text (CR LF, LF and CR end a line); stops when `on_line` returns false.
/// Throws Error when the file cannot be opened or read.
template <typename OnLine>
void for_each_file_line(const std::filesystem::path& path, OnLine on_line) {
    FilePieces file(path);
    std::string pending;    // the start of a line that goes on in the next piece
    bool after_cr = false;  // the last piece ended with CR: an LF at the start of this one is its pair
    std::string_view piece;
    while (file.next(piece)) {
        std::size_t start = after_cr && piece.front() == '\n' ? 1 : 0;
        after_cr = false;
        for (std::size_t i = start; i < piece.size(); ++i) {
            const char c = piece[i];
            if (c != '\n' && c != '\r') continue;
            std::string_view line = piece.substr(start, i - start);
            if (!pending.empty()) {
                pending.append(line);
                line = pending;
            }
            if (!on_line(line)) return;
            pending.clear();
            if (c == '\r') {
                if (i + 1 == piece.size())
                    after_cr = true;
                else if (piece[i + 1] == '\n')
                    ++i;
            }
            start = i + 1;
        }
        pending.append(piece.substr(start));
    }
    if (!pending.empty()) on_line(std::string_view(pending));
}

/// The number of line ends (CR LF counted once) in the file, plus one; an upper bound of its lines.
std::uint64_t count_file_lines(const std::filesystem::path& path);

/// How many points to reserve for a text of `lines` lines and `bytes` bytes: one per line, but
/// no more than one per 6 bytes (a shorter line carries no point), so a file of empty lines does
/// not reserve many times its own size.
inline std::size_t points_to_reserve(std::uint64_t lines, std::uint64_t bytes) {
    return static_cast<std::size_t>(lines < bytes / 6 + 1 ? lines : bytes / 6 + 1);
}

}  // namespace velkaro
