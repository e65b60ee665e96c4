// Reading and writing the G-code start and stop snippets.
#include "core/settings/code_files.h"

#include "core/io/file_io.h"
#include "core/io/output_file.h"
#include "core/settings/text_encoding.h"
#include "core/text/error.h"

namespace velkaro {

std::filesystem::path plik_kodow_start(const Folders& folders) {
    return folders.katgl + "/txt_start.txt";
}

std::filesystem::path plik_kodow_stop(const Folders& folders) {
    return folders.katgl + "/txt_stop.txt";
}

std::vector<std::string> czytaj_plik_kodow(const std::filesystem::path& file) {
    return podziel_linie(tekst_na_utf8(read_file(file)));
}

void zapisz_plik_kodow(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    OutputFile out(file);
    for (const std::string& l : lines) out.line(l);
    out.commit();
}

void wczytaj_pliki_startstop(Job& job, UiPort& ui) {
    const auto load = [&](const std::filesystem::path& file, std::vector<std::string>& list) {
        if (!file_exists(file)) return;
        try {
            list = czytaj_plik_kodow(file);
        } catch (const Error& e) {
            ui.bl(e.what());
        }
    };
    load(plik_kodow_start(job.folders), job.start_codes);
    load(plik_kodow_stop(job.folders), job.stop_codes);
}

bool zapisz_pliki_startstop(const Job& job, UiPort& ui) {
    try {
        zapisz_plik_kodow(plik_kodow_start(job.folders), job.start_codes);
        zapisz_plik_kodow(plik_kodow_stop(job.folders), job.stop_codes);
        return true;
    } catch (const Error& e) {
        ui.bl(e.what());
        return false;
    }
}

}  // namespace velkaro
