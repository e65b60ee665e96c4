// The start and stop code files txt_start.txt and txt_stop.txt beside the program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// katgl + "/txt_start.txt".
std::filesystem::path plik_kodow_start(const Folders& folders);
/// katgl + "/txt_stop.txt".
std::filesystem::path plik_kodow_stop(const Folders& folders);

/// The lines of a code file: byte-order mark honoured, else UTF-8 or Windows-1250; any line end.
/// Throws Error when the file cannot be read.
std::vector<std::string> czytaj_plik_kodow(const std::filesystem::path& file);

/// Writes `lines` as UTF-8, each ended with CR LF, replacing `file` atomically. Throws Error.
void zapisz_plik_kodow(const std::filesystem::path& file, const std::vector<std::string>& lines);

/// True when a line of `codes` switches the spindle on: an M3 or M4 word (M03, m 4, ...) outside
/// comments in parentheses and after ";".
bool starts_spindle(const std::vector<std::string>& codes);

/// Replaces the start and stop code lists from the files that exist beside the program; a
/// missing file leaves its list alone without a message, an unreadable one is shown via ui.bl.
void wczytaj_pliki_startstop(Job& job, UiPort& ui);

/// Writes both code lists back beside the program; a failure is shown through ui.bl and ends the
/// writing (false).
[[nodiscard]] bool zapisz_pliki_startstop(const Job& job, UiPort& ui);

}  // namespace velkaro
