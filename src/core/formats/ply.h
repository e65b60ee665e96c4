// The ASCII PLY mesh: a vertex per pixel and a four-sided face per square of four pixels.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/job.h"
#include "core/ui_port.h"

namespace velkaro {

/// Writes the relief of the working picture as an ASCII PLY mesh to `napl`; `zrodlo` is the name
/// (without folder) of the file last chosen in the import dialog, for the header comment. Returns
/// false when the user cancelled (no file written, an earlier one intact); throws Error when no
/// picture is loaded or the file cannot be written.
bool exportdoply(Job& job, UiPort& ui, const std::filesystem::path& napl, std::string_view zrodlo);

}  // namespace velkaro
