// Choosing a picture's decoder by the file name's extension, and running it on the file's bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/bitmap.h"

namespace velkaro {

/// The picture kinds the program reads; `unknown` for every other extension.
enum class PictureKind { bmp, jpg, png, tif, ico, wmf, unknown };

/// The kind of `path` by its extension in lower case: ".bmp", ".jpg", ".png", ".tif" or ".tiff",
/// ".ico", ".wmf" (".jpeg", ".gif", none and the rest are `unknown`).
PictureKind picture_kind(const std::filesystem::path& path);

/// Decodes `bytes` as a picture of `kind`; throws Error saying what is wrong (an unknown kind
/// names the supported ones). `note` (when given) receives what the status line should add, if
/// anything: a metafile scaled down says so.
Bitmap decode_picture(std::string_view bytes, PictureKind kind, std::string* note = nullptr);

}  // namespace velkaro
