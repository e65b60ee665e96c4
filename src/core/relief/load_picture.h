// The open-picture command after its dialog: the working picture, then the per-pixel table
// the relief is made from.
#pragma once

#include <filesystem>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// The status line's word, once a run, that a picture just loaded has 16-bit samples the depth
/// could use.
inline constexpr const char* kDeepOffer =
    "This picture has 16-bit samples: \"16-bit depth\" in the settings makes the depth use them";

/// Loads `plik` as the working picture: sizes, 16-bit samples (when the file has them), per-pixel
/// table, Y step, status line (then the decoder's note, if any, and kDeepOffer the first time a
/// 16-bit picture comes while depth_bits is 8), description field, caption, view at 1:1. Throws
/// Error and leaves the job as it was when the file cannot be loaded.
void load_picture(Job& job, UiPort& ui, const std::filesystem::path& plik);

/// The open command after its dialog: remembers `plik` and its folder, writes the settings file,
/// then load_picture. A failure is shown through ui.bl and leaves the picture as it was. Returns
/// true when the picture was loaded; the caller then refreshes the view and czy_wcztany_obr.
bool wczytajbmp(Job& job, UiPort& ui, const std::filesystem::path& plik);

}  // namespace velkaro
