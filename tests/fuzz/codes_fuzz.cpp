// Fuzz target: any bytes as a start or stop code file. Reading never crashes, its lines are
// well-formed UTF-8, and writing them and reading them back gives the same lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/code_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velkaro;
    Folders folders;
    folders.katgl = fuzz::scratch().string();
    const auto file = plik_kodow_start(folders), again = plik_kodow_stop(folders);
    fuzz::put_file(file, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> lines = czytaj_plik_kodow(file);
    for (const std::string& line : lines) fuzz::check(fuzz::valid_utf8(line));
    zapisz_plik_kodow(again, lines);
    fuzz::check(czytaj_plik_kodow(again) == lines);
    return 0;
}
