// The settings file kyv.ini beside the program: reading it at start-up and writing it back.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// katgl + "/kyv.ini".
std::filesystem::path plik_ustawien(const Folders& folders);

/// Reads the folders (section "directory"), parameters (section "param") and the program's own
/// settings (section "velkaro") from `file` in the fixed read order; a missing key keeps its value, except
/// auto_review and review_progress (missing: "1"), czy1przeb and dotint (missing: "t") and sep_char_cloud
/// (missing: a space). Throws Error "<file>: key ...: '<text>' is not a valid ..." at the first value that
/// does not convert; the keys read before it stay set. Throws Error when the file cannot be read.
void czytaj_ustawienia(Job& job, UiPort& ui, const std::filesystem::path& file);

/// Start-up reading of kyv.ini: writes the file with the current values when it is missing,
/// otherwise reads it (czytaj_ustawienia). Every failure is shown through ui.bl.
void wczytaj_ini(Job& job, UiPort& ui);

/// The settings file's text: `existing` (the old file's text) with versja, the folders and every
/// stored parameter replaced in place or appended in the fixed write order; unknown keys stay.
/// A "velkaro" key is written only while it differs from its default and removed otherwise.
std::string tekst_ustawien(const Job& job, std::string_view existing);

/// Writes kyv.ini atomically (the old file is kept whole on any failure). Throws Error.
void zapisz_ini(const Job& job);

/// zapisz_ini with a failure shown through ui.bl; false when the file was not written, and the
/// command that asked for the write should stop.
[[nodiscard]] bool zapisz_ini(const Job& job, UiPort& ui);

}  // namespace velkaro
