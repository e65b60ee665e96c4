// Choosing a picture's decoder by the file name's extension, and running it on the file's bytes.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/model/bitmap.h"
#include "core/model/deep_samples.h"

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

/// Called with a picture's width and height once its header has passed the size checks and
/// before its pixels are decoded, so that the caller can make memory of that size ready meanwhile.
using SizeSeen = std::function<void(int width, int height)>;

/// Decodes `bytes` as a picture of `kind`; throws Error saying what is wrong (an unknown kind
/// names the supported ones). `note` (when given) receives what the status line should add, if
/// anything: a metafile scaled down says so. PNG and JPEG pictures tell `size_seen` (when set)
/// their size before they decode; the other kinds do not call it. `deep` (when given) receives
/// the file's 16-bit samples (PNG and TIFF files of 16 bits a sample) and is empty otherwise.
Bitmap decode_picture(std::string_view bytes, PictureKind kind, std::string* note = nullptr,
                      const SizeSeen& size_seen = {}, DeepSamples* deep = nullptr);

}  // namespace velkaro
