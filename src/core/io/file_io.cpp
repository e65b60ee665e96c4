// Whole-file reading with a clear error.
#include "core/io/file_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/text/error.h"

namespace velkaro {

std::string read_file(const std::filesystem::path& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) throw Error("Cannot open file \"" + path.string() + "\": " + std::strerror(errno));
    std::string data;
    // One allocation for a regular file; the loop below still reads whatever is there.
    struct stat info {};
    if (::fstat(::fileno(f.get()), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        data.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) data.append(chunk, n);
    if (std::ferror(f.get()))
        throw Error("Cannot read file \"" + path.string() + "\": " + std::strerror(errno));
    return data;
}

bool file_exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace velkaro
