// The model-file menu commands and buttons, from the moment the user chose a file. Each reports
// its failures through the port (ui.bl) and never asks anything.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// Writes the settings file; false when that failed and the command should stop.
using SaveSettings = std::function<bool()>;

/// "Import cnc": reads G-code into the toolpath, resets and widens the bounds, derives the scale,
/// sets up the range slider. True when the 3D window should be shown (the toolpath has points).
/// An unreadable file changes nothing; a malformed number keeps the points read before it.
bool import_cnc_command(Job& job, UiPort& ui, const std::filesystem::path& path);

/// import_cnc_command that also gives the source line (from 1) of every point read.
bool import_cnc_with_lines(Job& job, UiPort& ui, const std::filesystem::path& path,
                           std::vector<std::uint32_t>& point_lines);

/// "Import PLT": reads HPGL into the toolpath; the path becomes naplbmp; the bounds are reported.
/// True when the 3D window should be shown (the toolpath has points).
bool import_plt_command(Job& job, UiPort& ui, const std::filesystem::path& path);

/// "Import XYZ": reads the points into tabl_plt3d and ticks the "CNC" layer. True when the 3D
/// window should be shown (always, unless the file could not be read).
bool import_xyz_command(Job& job, UiPort& ui, const std::filesystem::path& path);

/// "Import STL": reads the triangles into tabltrk. True when the 3D window should be shown with
/// its "Light" box ticked; false when the file was refused (nothing changed).
bool import_stl_command(Job& job, UiPort& ui, const std::filesystem::path& path);

/// "Export CNC": the table dump to `path` and a beep; nothing (no file) for an empty toolpath.
bool export_cnc_command(Job& job, UiPort& ui, const std::filesystem::path& path);

/// "Convert to cloud points" after the dialog (the button resets the bounds before it and, with
/// "Auto review 3D", derives the scale and shows the 3D window after it, cancelled or not):
/// writes the cloud with znrozdzhp, then katxyz follows the file. True when written; a cancel
/// throws Cancelled.
bool export_cloud_command(Job& job, UiPort& ui, const std::filesystem::path& path);

/// "Convert to PLY" after the dialog: katply follows the file and is saved, the mesh is written
/// (`zrodlo`: the file last chosen in the import dialog), then katxyz follows. True when written;
/// a write that fails puts the folders back (saved again) and shows its message via ui.bl.
bool export_ply_command(Job& job, UiPort& ui, const std::filesystem::path& path, std::string_view zrodlo,
                        const SaveSettings& save);

/// "Convert to STL" after the dialog: katstl follows the file and is saved, the mesh is written,
/// then katxyz follows. True when written; a failed write puts the folders back as for PLY.
bool export_stl_command(Job& job, UiPort& ui, const std::filesystem::path& path, const SaveSettings& save);

}  // namespace velkaro
