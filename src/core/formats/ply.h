// The ASCII PLY mesh: a vertex per pixel and a four-sided face per square of four pixels.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// Writes the relief of the working picture as an ASCII PLY mesh to `napl`; `zrodlo` is the name
/// (without folder) of the file last chosen in the import dialog, for the header comment. Throws
/// Cancelled when the user stopped it (no file written, an earlier one intact) and Error when no
/// picture is loaded or the file cannot be written.
void exportdoply(Job& job, UiPort& ui, const std::filesystem::path& napl, std::string_view zrodlo);

}  // namespace velkaro
