// Reading whole files for the readers, which work on bytes in memory.
#pragma once

#include <filesystem>
#include <string>

namespace velkaro {

/// The whole file's bytes; throws Error "Cannot open file ..." naming the file and the reason.
std::string read_file(const std::filesystem::path& path);

/// True when `path` names an existing regular file.
bool file_exists(const std::filesystem::path& path);

}  // namespace velkaro
