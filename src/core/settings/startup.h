// Start-up of a job: the folders beside the program, the defaults and the settings file.
#pragma once

#include <filesystem>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// Sets every per-kind folder from `katgl` ("/CNC", "/import", "/lang", "/xyz", "/ply", "/stl",
/// "/plt"; katcnc is the CNC folder too) without creating anything.
void ustaw_katalogi(Folders& folders);

/// ustaw_katalogi, then creates each folder with its parents; failures are ignored (a command
/// writing there later reports its own error).
void katalogi_domyslne(Folders& folders);

/// `folder` as katgl: a generic path ("/" separators) without a trailing separator.
std::string katalog_programu(const std::filesystem::path& folder);

/// Everything the start-up sets before and around the settings file, without touching disk:
/// versja, katgl and the folders, the default parameters (plotter unit 1016), drawing state,
/// empty tables, pcg (0,0,0 typ 2 f 10), przesun, the reset bounds and ilm_pp = 4.
/// The caller fills job.regional first.
void stan_poczatkowy(Job& job, const std::filesystem::path& program_folder);

/// The main window's creation without windows: stan_poczatkowy, the folders created, then
/// kyv.ini read (written when missing). Errors are shown through `ui` and start-up goes on.
void form_create(Job& job, UiPort& ui, const std::filesystem::path& program_folder);

}  // namespace velkaro
