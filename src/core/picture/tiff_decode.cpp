// TIFF pictures through libtiff, read from memory; libtiff's messages are collected instead of
// printed, and the first error becomes our message.
#include "core/picture/tiff_decode.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/io/late_library.h"
#include "core/picture/alpha_blend.h"
#include "core/picture/picture_limits.h"
#include "core/picture/sample16.h"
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
    decltype(&::TIFFIsTiled) IsTiled;
    decltype(&::TIFFScanlineSize64) ScanlineSize64;
    decltype(&::TIFFReadScanline) ReadScanline;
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
                                VELKARO_LATE_FUNCTION(library, TIFFReadRGBAImageOriented),
                                VELKARO_LATE_FUNCTION(library, TIFFIsTiled),
                                VELKARO_LATE_FUNCTION(library, TIFFScanlineSize64),
                                VELKARO_LATE_FUNCTION(library, TIFFReadScanline)};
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

/// How a file of 16-bit samples is laid out, when it is one this reader takes itself.
struct Layout16 {
    int samples = 0;  ///< samples per pixel
    int colours = 0;  ///< 1 grey, 3 red, green, blue
    int alpha = 0;    ///< 0 none, 1 premultiplied, 2 straight
    bool invert = false;
    bool flip_x = false, flip_y = false;
};

/// The layout of a first page of unsigned 16-bit grey or RGB samples in strips, interleaved, in
/// one of the four unturned orientations; nothing for every other file, which the RGBA reader
/// takes.
std::optional<Layout16> layout16(TIFF* tif) {
    const Tiff& t = tiff();
    std::uint16_t bits = 1, samples = 1, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
    std::uint16_t photometric = 0, orientation = ORIENTATION_TOPLEFT;
    t.GetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    t.GetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    t.GetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    t.GetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    t.GetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    if (!t.GetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return std::nullopt;
    if (bits != 16 || format != SAMPLEFORMAT_UINT || planar != PLANARCONFIG_CONTIG || t.IsTiled(tif))
        return std::nullopt;
    if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_BOTLEFT) return std::nullopt;
    Layout16 l;
    l.samples = samples;
    if (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE)
        l.colours = 1;
    else if (photometric == PHOTOMETRIC_RGB)
        l.colours = 3;
    else
        return std::nullopt;
    if (samples != l.colours && samples != l.colours + 1) return std::nullopt;
    l.invert = photometric == PHOTOMETRIC_MINISWHITE;
    if (samples > l.colours) {
        std::uint16_t extra = 0;
        std::uint16_t* kinds = nullptr;
        // As the RGBA reader does: an RGB file with a fourth sample and no word on it has
        // premultiplied alpha; an extra sample of unspecified kind is no alpha.
        if (t.GetField(tif, TIFFTAG_EXTRASAMPLES, &extra, &kinds) && extra >= 1)
            l.alpha = kinds[0] == EXTRASAMPLE_ASSOCALPHA ? 1 : kinds[0] == EXTRASAMPLE_UNASSALPHA ? 2 : 0;
        else
            l.alpha = l.colours == 3 ? 1 : 0;
    }
    l.flip_x = orientation == ORIENTATION_TOPRIGHT || orientation == ORIENTATION_BOTRIGHT;
    l.flip_y = orientation == ORIENTATION_BOTRIGHT || orientation == ORIENTATION_BOTLEFT;
    return l;
}

/// One row of 16-bit samples as pixels: each sample reduced by reduce16, then alpha blended
/// onto white.
void convert_row16(const Layout16& l, const std::uint16_t* in, std::uint32_t w, std::uint32_t* out,
                   std::uint16_t* deep) {
    for (std::uint32_t x = 0; x < w; ++x, in += l.samples) {
        const std::uint32_t to = l.flip_x ? w - 1 - x : x;
        unsigned c[3];
        const unsigned a16 = l.alpha ? in[l.colours] : 65535;
        for (int k = 0; k < 3; ++k) {
            const unsigned v = l.invert ? 65535 - in[l.colours == 1 ? 0 : k] : in[l.colours == 1 ? 0 : k];
            c[k] = reduce16(v);
            if (deep && k < l.colours)
                deep[to * l.colours + k] =
                    static_cast<std::uint16_t>(a16 == 65535   ? v
                                               : l.alpha == 1 ? premultiplied16_onto_white(v, a16)
                                                              : blend16_onto_white(v, a16));
        }
        const unsigned a = reduce16(a16);
        std::uint32_t& pixel = out[to];
        if (a == 255)
            pixel = rgb(c[0], c[1], c[2]);
        else if (l.alpha == 1)
            pixel = premultiplied_onto_white(c[0], c[1], c[2], a);
        else
            pixel = blend_onto_white(c[0], c[1], c[2], a);
    }
}

/// The pixels of a file of 16-bit samples laid out as `l`, read row by row.
void read16(const Source& src, TIFF* tif, const Layout16& l, Bitmap& out, DeepSamples* deep) {
    const std::uint32_t w = static_cast<std::uint32_t>(out.width()),
                        h = static_cast<std::uint32_t>(out.height());
    const std::uint64_t row_bytes = std::uint64_t{w} * l.samples * 2;
    if (tiff().ScanlineSize64(tif) != row_bytes) fail(src, "the picture data cannot be read");
    std::vector<std::uint16_t> row(std::size_t{w} * l.samples);
    DeepSamples kept;
    if (deep) kept = DeepSamples(out.width(), out.height(), l.colours);
    for (std::uint32_t y = 0; y < h; ++y) {
        if (tiff().ReadScanline(tif, row.data(), y, 0) < 0) fail(src, "the picture data cannot be read");
        const std::uint32_t to = l.flip_y ? h - 1 - y : y;
        convert_row16(l, row.data(), w, out.pixels().data() + std::size_t{to} * w,
                      deep ? kept.row(static_cast<int>(to)) : nullptr);
    }
    if (deep) *deep = std::move(kept);
}

}  // namespace

Bitmap decode_tiff(std::string_view bytes, DeepSamples* deep) {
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
    // 16-bit samples are reduced here by the rule every picture's are: the RGBA reader would
    // take their high byte.
    if (const std::optional<Layout16> l = layout16(tif)) {
        read16(src, tif, *l, out, deep);
        return out;
    }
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
