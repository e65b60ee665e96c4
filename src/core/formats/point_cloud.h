// The point cloud: one "X sep Y sep Z" line per pixel of the working picture.
#pragma once

#include <filesystem>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// Writes the relief of the working picture as a point cloud to `napliku`, `znakrozdz` between
/// the numbers, rows from the top; shows progress and, at the end, txt_zapiswplk and the path,
/// then beeps. Throws Cancelled when the user stopped it (no file written, an earlier one intact)
/// and Error when the file cannot be written.
void exportdochmpkt(Job& job, UiPort& ui, const std::filesystem::path& napliku, char znakrozdz);

}  // namespace velkaro
