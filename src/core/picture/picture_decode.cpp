// Choosing a picture's decoder by the file name's extension, and running it on the file's bytes.
#include "core/picture/picture_decode.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/picture/bmp.h"
#include "core/picture/gif_decode.h"
#include "core/picture/ico_decode.h"
#include "core/picture/jpeg_decode.h"
#include "core/picture/png_decode.h"
#include "core/picture/tiff_decode.h"
#include "core/picture/wmf.h"
#include "core/text/error.h"

namespace velkaro {

// The extension is compared in lower case, so "PHOTO.JPG" is jpg. A path without an extension
// gives an empty text and so `unknown`.
PictureKind picture_kind(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // Each character passes through unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".jfif") return PictureKind::jpg;
    if (ext == ".wmf") return PictureKind::wmf;
    if (ext == ".ico") return PictureKind::ico;
    if (ext == ".png") return PictureKind::png;
    if (ext == ".tiff" || ext == ".tif") return PictureKind::tif;
    if (ext == ".bmp") return PictureKind::bmp;
    if (ext == ".gif") return PictureKind::gif;
    return PictureKind::unknown;
}

Bitmap decode_picture(std::string_view bytes, PictureKind kind, std::string* note, const SizeSeen& size_seen,
                      DeepSamples* deep) {
    // `deep` is emptied before dispatching, so kinds that never fill it, and decoders that throw,
    // leave no samples from an earlier call.
    if (deep) *deep = DeepSamples{};
    switch (kind) {
        case PictureKind::jpg:
            return decode_jpeg(bytes, size_seen);
        case PictureKind::png:
            return decode_png(bytes, size_seen, deep);
        case PictureKind::tif:
            return decode_tiff(bytes, deep);
        case PictureKind::ico:
            return decode_ico(bytes);
        case PictureKind::bmp:
            return read_bmp(bytes);
        // Only the metafile converter receives `note`, and only JPEG and PNG receive `size_seen`.
        case PictureKind::wmf:
            return convertwmf2bmp(bytes, note);
        case PictureKind::gif:
            return decode_gif(bytes);
        case PictureKind::unknown:
            break;
    }
    // Reached for `unknown` and for any value outside the enumeration, since the switch has no
    // default.
    throw Error(kUnsupportedPicture);
}

}  // namespace velkaro
