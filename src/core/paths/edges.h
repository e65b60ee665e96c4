// Edge extraction: thresholds the working picture and keeps the black pixels that touch white.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/model/bitmap.h"
#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/paths/tracing.h"

namespace velkaro {

/// True when at least one of the eight neighbours of (x, y) has exactly the colour `colr`.
bool czy_sasiad_kolor(const Bitmap& imgtmp, int x, int y, std::uint32_t colr);

/// The folder of the debug pictures: "tmp" in the program's folder.
std::filesystem::path katalog_tmp(const Folders& folders);

/// Replaces the working picture by its edges (black on white), writes the three debug pictures
/// into katalog_tmp, refills the per-pixel table and traces the edges into `tabl_cnc`, placed as
/// `placement` says. Throws Error when a debug picture cannot be written or the user cancels.
void krawedzie(Job& job, UiPort& ui, TracePlacement placement = TracePlacement::picture_rows);

}  // namespace velkaro
