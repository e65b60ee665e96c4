// The 3D window's range exports: the selected part of the toolpath as G-code or HPGL.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/formats/model_commands.h"
#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// The name the save dialog proposes for a range export with extension word `ext` ("cnc", "plt");
/// `status_text` is what the 3D window's first status field shows.
std::string range_export_name(const Job& job, std::string_view status_text, std::string_view ext);

/// "Exp CNC" after the dialog: the range file of the slider's selection (limited to existing
/// points) and a beep; then katdane follows the file and the settings are saved. Failures go to
/// ui.bl and change no folder. False when nothing was written.
bool export_range_cnc_command(Job& job, UiPort& ui, const std::filesystem::path& path,
                              const SaveSettings& save);

/// "Exp PLT" after the dialog: as export_range_cnc_command with the HPGL range file.
bool export_range_plt_command(Job& job, UiPort& ui, const std::filesystem::path& path,
                              const SaveSettings& save);

}  // namespace velkaro
