// Fuzz target: any bytes as kyv.ini. Reading never crashes, and the settings file settles after one
// round: read, write, read, write gives the same bytes twice.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/io/file_io.h"
#include "core/settings/settings_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velkaro;
    fuzz::QuietUi ui;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Job first;
    first.folders.katgl = fuzz::scratch().string();
    fuzz::put_file(plik_ustawien(first.folders), bytes);
    wczytaj_ini(first, ui);
    const std::string written = tekst_ustawien(first, bytes);

    Job second;
    second.folders.katgl = first.folders.katgl;
    fuzz::put_file(plik_ustawien(second.folders), written);
    wczytaj_ini(second, ui);
    fuzz::check(tekst_ustawien(second, written) == written);
    return 0;
}
