// Choosing a picture's decoder by the file name's extension, and running it on the file's bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/bitmap.h"

namespace velkaro {

/// The picture kinds the program reads; `unknown` for every other extension.
enum class PictureKind { bmp, jpg, png, tif, ico, wmf, gif, unknown };

/// The kind of `path` by its extension in lower case: ".bmp", ".jpg" (also ".jpeg", ".jpe" and
/// ".jfif"), ".png", ".tif" or ".tiff", ".ico", ".wmf", ".gif" (none and the rest are `unknown`).
PictureKind picture_kind(const std::filesystem::path& path);

/// "unsupported kind of picture; the supported kinds are .bmp, ..." for a file of another kind.
inline constexpr const char* kUnsupportedPicture =
    "unsupported kind of picture; the supported kinds are .bmp, .jpg, .jpeg, .jpe, .jfif, .png, .tif, .tiff, "
    ".gif, .wmf and .ico";

/// Decodes `bytes` as a picture of `kind`; throws Error saying what is wrong (an unknown kind
/// names the supported ones). `note` (when given) receives what the status line should add, if
/// anything: a metafile scaled down says so.
Bitmap decode_picture(std::string_view bytes, PictureKind kind, std::string* note = nullptr);

}  // namespace velkaro
