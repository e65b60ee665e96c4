// Reading and writing the G-code start and stop snippets.
#include "core/settings/code_files.h"

#include "core/io/file_io.h"
#include "core/io/output_file.h"
#include "core/settings/text_encoding.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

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

// Each line is written before commit() is called, so a throw while writing leaves commit()
// unreached.
void zapisz_plik_kodow(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    OutputFile out(file);
    for (const std::string& l : lines) out.line(l);
    out.commit();
}

void wczytaj_pliki_startstop(Job& job, UiPort& ui) {
    const auto load = [&](const std::filesystem::path& file, std::vector<std::string>& list) {
        if (!file_exists(file)) return;
        try {
            // The list is assigned only after the whole read returns, so an unreadable file keeps
            // the job's previous list.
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
        // If writing the start file throws, the stop file is not written and false is returned.
        zapisz_plik_kodow(plik_kodow_start(job.folders), job.start_codes);
        zapisz_plik_kodow(plik_kodow_stop(job.folders), job.stop_codes);
        return true;
    } catch (const Error& e) {
        ui.bl(e.what());
        return false;
    }
}

namespace {

bool line_starts_spindle(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Everything after ";" is a comment, so the scan of this line ends here.
        if (c == ';') return false;
        if (c == '(') {
            // This jumps to the closing parenthesis, and the loop's ++i steps past it; an unclosed
            // "(" makes the rest of the line comment.
            i = line.find(')', i);
            if (i == std::string::npos) return false;
            continue;
        }
        // An M counts anywhere outside comments, even in the middle of a word; only the number
        // after it decides.
        if (c != 'M' && c != 'm') continue;
        std::size_t k = i + 1;
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
        std::size_t end = k;
        while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') || line[end] == '.')) ++end;
        double code = 0;
        if (end > k && parse_decimal(std::string_view(line).substr(k, end - k), '.', code) &&
            (code == 3 || code == 4))
            return true;
    }
    return false;
}

}  // namespace

bool starts_spindle(const std::vector<std::string>& codes) {
    for (const std::string& line : codes)
        if (line_starts_spindle(line)) return true;
    return false;
}

}  // namespace velkaro
