// Command line for LinuxCNC's rs274 interpreter in tests.
#pragma once

#include <filesystem>
#include <string>

namespace velkaro::test {

// rs274 truncates and maps "$HOME/.tool.mmap" on start, so two runs sharing a HOME crash each
// other with SIGBUS. Each run gets `home` (a test's own folder) as its HOME.
inline std::string rs274_command(const std::filesystem::path& home, const std::filesystem::path& program) {
    return "HOME='" + home.string() + "' rs274 -g '" + program.string() + "' < /dev/null";
}

}  // namespace velkaro::test
