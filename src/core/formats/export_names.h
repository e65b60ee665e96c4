// The file names the export dialogs propose and the folders they open in and update.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/params.h"

namespace velkaro {

/// The exports that propose a name and keep a folder.
enum class ExportKind {
    chmura,      ///< "Convert to cloud points": opens in katxyz, then katxyz follows the file
    ply,         ///< "Convert to PLY": opens in katply; katply follows (saved), then katxyz
    stl,         ///< "Convert to STL": opens in katstl; katstl follows (saved), then katxyz
    cnc,         ///< "Export CNC": opens in katdane, changes no folder
    zakres_cnc,  ///< the 3D window's "Exp CNC": opens in katcnc; katdane follows (saved)
    zakres_plt,  ///< the 3D window's "Exp PLT": opens in katplt; katdane follows (saved)
};

/// `naplbmp` up to and including the dot where its extension first occurs, then `ext`, reduced to
/// the file-name part; `ext` alone when `naplbmp` has no extension. pic/kot.bmp and "cnc" give
/// kot.cnc.
std::string proposed_export_name(std::string_view naplbmp, std::string_view ext);

/// The range exports' name: proposed_export_name with "_range" before its extension when
/// `naplbmp` is not blank (kot_range.cnc), otherwise the 3D window's `edit1` text in lower case;
/// "." and `ext` are appended unless it already ends so.
std::string proposed_range_name(std::string_view naplbmp, std::string_view edit1, std::string_view ext);

/// The folder the save dialog of `kind` opens in.
const std::string& export_folder(const Folders& folders, ExportKind kind);

/// The folder changes made once the user confirmed `chosen`, before the file is written; true
/// when the settings file must be saved at once (PLY and STL).
bool folders_before_export(Folders& folders, ExportKind kind, const std::filesystem::path& chosen);

/// The folder changes made after `chosen` was written; true when the settings file must be saved
/// now (the range exports).
bool folders_after_export(Folders& folders, ExportKind kind, const std::filesystem::path& chosen);

}  // namespace velkaro
