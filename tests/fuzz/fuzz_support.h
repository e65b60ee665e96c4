// Shared pieces of the fuzz targets that read files: a silent user interface and a scratch
// folder per process standing in for the program's folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/io/output_file.h"
#include "core/model/ui_port.h"

namespace velkaro::fuzz {

/// A UiPort that ignores everything and never asks to cancel.
using QuietUi = NullUiPort;

/// This process's scratch folder, made on first use.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("velkaro_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "lang");
        return d;
    }();
    return dir;
}

/// Replaces `file` with `bytes`.
inline void put_file(const std::filesystem::path& file, std::string_view bytes) {
    OutputFile out(file);
    out.write(bytes);
    out.commit();
}

/// Stops the run, so libFuzzer keeps the input, when a property fails.
inline void check(bool ok) {
    if (!ok) std::abort();
}

/// True when `s` is well-formed UTF-8.
inline bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

}  // namespace velkaro::fuzz
