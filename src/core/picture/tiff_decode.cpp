// TIFF pictures through libtiff, read from memory; libtiff's messages are collected instead of
// printed, and the first error becomes our message.
#include "core/picture/tiff_decode.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/io/late_library.h"
#include "core/picture/alpha_blend.h"
#include "core/picture/picture_limits.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

/// The functions of libtiff this decoder calls; the library is opened on first use.
struct Tiff {
    decltype(&::TIFFOpenOptionsAlloc) OpenOptionsAlloc;
    decltype(&::TIFFOpenOptionsFree) OpenOptionsFree;
    decltype(&::TIFFOpenOptionsSetErrorHandlerExtR) OpenOptionsSetErrorHandlerExtR;
    decltype(&::TIFFOpenOptionsSetWarningHandlerExtR) OpenOptionsSetWarningHandlerExtR;
    decltype(&::TIFFOpenOptionsSetMaxSingleMemAlloc) OpenOptionsSetMaxSingleMemAlloc;
    decltype(&::TIFFClientOpenExt) ClientOpenExt;
    decltype(&::TIFFClose) Close;
    decltype(&::TIFFGetField) GetField;
    decltype(&::TIFFGetFieldDefaulted) GetFieldDefaulted;
    decltype(&::TIFFRGBAImageOK) RGBAImageOK;
    decltype(&::TIFFReadRGBAImageOriented) ReadRGBAImageOriented;
};

const Tiff& tiff() {
    static LateLibrary library(VELKARO_TIFF_SONAME);
    static const Tiff functions{VELKARO_LATE_FUNCTION(library, TIFFOpenOptionsAlloc),
                                VELKARO_LATE_FUNCTION(library, TIFFOpenOptionsFree),
                                VELKARO_LATE_FUNCTION(library, TIFFOpenOptionsSetErrorHandlerExtR),
                                VELKARO_LATE_FUNCTION(library, TIFFOpenOptionsSetWarningHandlerExtR),
                                VELKARO_LATE_FUNCTION(library, TIFFOpenOptionsSetMaxSingleMemAlloc),
                                VELKARO_LATE_FUNCTION(library, TIFFClientOpenExt),
                                VELKARO_LATE_FUNCTION(library, TIFFClose),
                                VELKARO_LATE_FUNCTION(library, TIFFGetField),
                                VELKARO_LATE_FUNCTION(library, TIFFGetFieldDefaulted),
                                VELKARO_LATE_FUNCTION(library, TIFFRGBAImageOK),
                                VELKARO_LATE_FUNCTION(library, TIFFReadRGBAImageOriented)};
    return functions;
}

/// No real file of the general codings comes near this many pixels a byte.
constexpr std::int64_t kMaxPixelsPerByte = 8192;
/// Fax codings give a blank row of any width in one bit.
constexpr std::int64_t kMaxFaxPixelsPerByte = 8 * kMaxPictureSide;

bool fax_coding(std::uint16_t compression) {
    return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX3 ||
           compression == COMPRESSION_CCITTFAX4 || compression == COMPRESSION_CCITTRLEW ||
           compression == COMPRESSION_JBIG;
}
/// The most libtiff may allocate at once for its own buffers.
constexpr tmsize_t kMaxLibraryAllocation = tmsize_t{512} << 20;

struct Source {
    std::string_view bytes;
    toff_t at = 0;
    std::string error;
};

tmsize_t read_proc(thandle_t h, void* buf, tmsize_t size) {
    auto* s = static_cast<Source*>(h);
    if (size < 0 || s->at >= s->bytes.size()) return 0;
    const auto n = std::min<toff_t>(static_cast<toff_t>(size), s->bytes.size() - s->at);
    std::memcpy(buf, s->bytes.data() + s->at, n);
    s->at += n;
    return static_cast<tmsize_t>(n);
}
tmsize_t write_proc(thandle_t, void*, tmsize_t) {
    return -1;
}
toff_t seek_proc(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<Source*>(h);
    const toff_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->bytes.size() : 0;
    s->at = base + off;
    return s->at;
}
int close_proc(thandle_t) {
    return 0;
}
toff_t size_proc(thandle_t h) {
    return static_cast<Source*>(h)->bytes.size();
}
int map_proc(thandle_t h, void** base, toff_t* size) {
    auto* s = static_cast<Source*>(h);
    *base = const_cast<char*>(s->bytes.data());
    *size = s->bytes.size();
    return 1;
}
void unmap_proc(thandle_t, void*, toff_t) {}

int on_error(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
    auto* s = static_cast<Source*>(user);
    if (s->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, fmt, ap);
        s->error = text;
    }
    return 1;
}
int on_warning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

[[noreturn]] void fail(const Source& s, const char* fallback) {
    throw Error("TIFF: " + (s.error.empty() ? std::string(fallback) : s.error));
}

}  // namespace

Bitmap decode_tiff(std::string_view bytes) {
    Source src;
    src.bytes = bytes;
    TIFFOpenOptions* opts = tiff().OpenOptionsAlloc();
    tiff().OpenOptionsSetErrorHandlerExtR(opts, on_error, &src);
    tiff().OpenOptionsSetWarningHandlerExtR(opts, on_warning, &src);
    tiff().OpenOptionsSetMaxSingleMemAlloc(opts, kMaxLibraryAllocation);
    TIFF* tif = tiff().ClientOpenExt("picture", "r", &src, read_proc, write_proc, seek_proc, close_proc,
                                     size_proc, map_proc, unmap_proc, opts);
    tiff().OpenOptionsFree(opts);
    if (!tif) fail(src, "not a TIFF file");
    std::unique_ptr<TIFF, void (*)(TIFF*)> guard(tif, tiff().Close);

    std::uint32_t w = 0, h = 0;
    if (!tiff().GetField(tif, TIFFTAG_IMAGEWIDTH, &w) || !tiff().GetField(tif, TIFFTAG_IMAGELENGTH, &h))
        fail(src, "the picture size is missing");
    check_picture_size(w, h);
    std::uint16_t compression = COMPRESSION_NONE;
    tiff().GetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    check_data_holds(std::int64_t{w} * h, bytes.size(),
                     fax_coding(compression) ? kMaxFaxPixelsPerByte : kMaxPixelsPerByte);
    char why[1024] = "";
    if (!tiff().RGBAImageOK(tif, why)) throw Error(std::string("TIFF: ") + why);

    Bitmap out(static_cast<int>(w), static_cast<int>(h), kWhite);
    // Pixels arrive as 0xAABBGGRR, the colours premultiplied by alpha.
    if (!tiff().ReadRGBAImageOriented(tif, w, h, out.pixels().data(), ORIENTATION_TOPLEFT, 1))
        fail(src, "the picture data cannot be read");
    for (std::uint32_t& p : out.pixels()) {
        const unsigned a = p >> 24;
        p = a == 255 ? p & 0x00FFFFFFu
                     : premultiplied_onto_white(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, a);
    }
    return out;
}

}  // namespace velkaro
