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
    Folders folders;
    folders.katgl = fuzz::scratch().string();
    const auto file = plik_ustawien(folders);
    fuzz::put_file(file, std::string_view(reinterpret_cast<const char*>(data), size));
    // Two rounds of the program's own start-up read and write, each in a fresh job.
    std::string written[2];
    for (std::string& text : written) {
        Job job;
        job.folders = folders;
        wczytaj_ini(job, ui);
        zapisz_ini(job);
        text = read_file(file);
    }
    fuzz::check(written[0] == written[1]);
    return 0;
}
