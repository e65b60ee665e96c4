// PNG pictures in their common plain forms: the chunks checked, the image data inflated by
// libdeflate in one call, each row unfiltered and turned into pixels as libpng's simplified
// reader would give them (16-bit samples reduced linearly instead). Anything out of the ordinary
// is left to libpng.
#include "core/picture/png_direct.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/io/big_memory.h"
#include "core/picture/alpha_blend.h"
#include "core/picture/picture_limits.h"
#include "core/picture/sample16.h"

namespace velkaro {
namespace {

/// Inflated image data above this size is left to libpng, which needs only a row at a time.
constexpr std::size_t kMaxInflated = std::size_t{512} << 20;
/// The most bytes deflate makes of one.
constexpr std::size_t kDeflateMaxRatio = 1032;

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool is_letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// What the chunks say, when they say it in the order and form this reader takes.
struct PlainPng {
    std::uint32_t width = 0, height = 0;
    int depth = 0, colour = 0;
    int channels = 0;
    /// Palette entries as final pixels (alpha already blended onto white); `palette_size` valid.
    std::array<std::uint32_t, 256> palette{};
    int palette_size = 0;
    /// The image data: one piece, or the pieces of several IDAT chunks joined.
    std::string_view data;
    std::string joined;
};

/// The pixel of red, green, blue and alpha, blended onto white unless opaque.
inline std::uint32_t pixel_of(unsigned r, unsigned g, unsigned b, unsigned a) {
    return a == 255 ? rgb(r, g, b) : blend_onto_white(r, g, b, a);
}

int channels_of(int colour) {
    switch (colour) {
        case 0:
        case 3:
            return 1;
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 0;
    }
}

bool depth_allowed(int colour, int depth) {
    switch (colour) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

/// Reads the chunks up to IEND; false when the file is not plain or not in order.
bool read_chunks(std::string_view file, PlainPng& png) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (file.size() < 8 || file.compare(0, 8, std::string_view(kSignature, 8)) != 0) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    std::size_t pos = 8;
    bool header = false, plte = false, trns = false, gama = false, srgb = false, chrm = false;
    bool idat_open = false, idat_closed = false;
    std::uint32_t gamma = 0;
    std::array<unsigned char, 256 * 3> rgb_entries{};
    std::array<unsigned char, 256> alpha{};
    alpha.fill(255);
    std::size_t idat_pieces = 0, idat_bytes = 0, first_idat = 0;
    for (;;) {
        if (file.size() - pos < 12) return false;  // no IEND
        const std::uint32_t length = be32(bytes + pos);
        if (length > 0x7FFFFFFFu || length > file.size() - pos - 12) return false;
        const unsigned char* type = bytes + pos + 4;
        const unsigned char* data = type + 4;
        for (int i = 0; i < 4; ++i)
            if (!is_letter(type[i])) return false;
        if (libdeflate_crc32(0, type, length + 4) != be32(data + length)) return false;
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        const std::size_t next = pos + 12 + length;
        if (!header && name != "IHDR") return false;
        if (idat_open && name != "IDAT") idat_closed = true;
        if (name == "IHDR") {
            if (header || length != 13) return false;
            header = true;
            png.width = be32(data);
            png.height = be32(data + 4);
            png.depth = data[8];
            png.colour = data[9];
            // Compression and filter method 0, no interlacing.
            if (data[10] != 0 || data[11] != 0 || data[12] != 0) return false;
            if (png.width == 0 || png.height == 0 || png.width > 0x7FFFFFFFu || png.height > 0x7FFFFFFFu)
                return false;
            if (!depth_allowed(png.colour, png.depth)) return false;
            png.channels = channels_of(png.colour);
        } else if (name == "PLTE") {
            if (plte || trns || idat_open || length == 0 || length % 3 != 0) return false;
            if (png.colour == 0 || png.colour == 4) return false;
            plte = true;
            if (png.colour == 3) {
                if (length / 3 > (1u << png.depth)) return false;
                png.palette_size = static_cast<int>(length / 3);
                std::copy(data, data + length, rgb_entries.begin());
            }
        } else if (name == "tRNS") {
            // Transparency is taken only from a palette's alpha values.
            if (png.colour != 3 || !plte || trns || idat_open) return false;
            if (length > static_cast<std::uint32_t>(png.palette_size)) return false;
            trns = true;
            std::copy(data, data + length, alpha.begin());
        } else if (name == "gAMA") {
            if (gama || plte || idat_open || length != 4) return false;
            gama = true;
            gamma = be32(data);
        } else if (name == "sRGB") {
            if (srgb || plte || idat_open || length != 1 || data[0] > 3) return false;
            srgb = true;
        } else if (name == "cHRM") {
            if (chrm) return false;
            chrm = true;
        } else if (name == "IDAT") {
            if (idat_closed || (png.colour == 3 && !plte)) return false;
            if (!idat_open) first_idat = pos;
            idat_open = true;
            ++idat_pieces;
            idat_bytes += length;
        } else if (name == "IEND") {
            if (length != 0 || !idat_open) return false;
            break;
        } else if (name == "iCCP" || (type[0] & 0x20) == 0) {
            // A colour profile, or a critical chunk libpng knows and this reader does not.
            return false;
        }
        pos = next;
    }
    // No gamma correction: sRGB, a gAMA well inside libpng's tolerance of sRGB's 1/2.2, or no
    // gamma at all where libpng takes sRGB by default. 16-bit samples are depths as often as
    // colours and are always reduced linearly, whatever the chunks say.
    const bool gamma_is_srgb = gama ? gamma >= 44000 && gamma <= 47000 : true;
    if (png.depth <= 8 && !gamma_is_srgb) return false;

    for (int i = 0; i < png.palette_size; ++i)
        png.palette[i] =
            pixel_of(rgb_entries[3 * i], rgb_entries[3 * i + 1], rgb_entries[3 * i + 2], alpha[i]);

    if (idat_pieces == 1) {
        png.data = std::string_view(file.data() + first_idat + 8, idat_bytes);
    } else {
        png.joined.reserve(idat_bytes);
        for (std::size_t at = first_idat;;) {
            const std::uint32_t length = be32(bytes + at);
            if (std::string_view(file.data() + at + 4, 4) != "IDAT") break;
            png.joined.append(file.data() + at + 8, length);
            at += 12 + length;
        }
        png.data = png.joined;
    }
    return true;
}

inline unsigned char paeth(unsigned char a, unsigned char b, unsigned char c) {
    const int pa = std::abs(int{b} - c), pb = std::abs(int{a} - c), pc = std::abs(int{a} + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

/// Undoes the row's filter in place, for pixels of B bytes; `prior` is the row above, unfiltered
/// (zeros above the first row). The left and upper-left bytes are carried in registers, not
/// read back from the row just written. False for an unknown filter type.
template <std::size_t B>
bool unfilter_row(unsigned type, unsigned char* row, const unsigned char* prior, std::size_t length) {
    unsigned char a[B] = {}, c[B] = {};  // left and upper-left of each byte of the pixel
    switch (type) {
        case 0:
            return true;
        case 1:
            for (std::size_t i = 0; i < length; i += B)
                for (std::size_t k = 0; k < B; ++k)
                    a[k] = row[i + k] = static_cast<unsigned char>(row[i + k] + a[k]);
            return true;
        case 2:
            for (std::size_t i = 0; i < length; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < length; i += B)
                for (std::size_t k = 0; k < B; ++k)
                    a[k] = row[i + k] = static_cast<unsigned char>(row[i + k] + ((a[k] + prior[i + k]) >> 1));
            return true;
        case 4:
            for (std::size_t i = 0; i < length; i += B)
                for (std::size_t k = 0; k < B; ++k) {
                    const unsigned char b = prior[i + k];
                    a[k] = row[i + k] = static_cast<unsigned char>(row[i + k] + paeth(a[k], b, c[k]));
                    c[k] = b;
                }
            return true;
        default:
            return false;
    }
}

/// unfilter_row for the pixel size `bpp` (1, 2, 3, 4, 6 or 8 bytes).
bool unfilter(unsigned type, unsigned char* row, const unsigned char* prior, std::size_t length,
              std::size_t bpp) {
    switch (bpp) {
        case 1:
            return unfilter_row<1>(type, row, prior, length);
        case 2:
            return unfilter_row<2>(type, row, prior, length);
        case 3:
            return unfilter_row<3>(type, row, prior, length);
        case 4:
            return unfilter_row<4>(type, row, prior, length);
        case 6:
            return unfilter_row<6>(type, row, prior, length);
        default:
            return unfilter_row<8>(type, row, prior, length);
    }
}

/// Turns one unfiltered row into pixels; false when a palette index has no entry.
bool convert_row(const PlainPng& png, const unsigned char* in, std::uint32_t* out, std::uint16_t* deep) {
    const std::uint32_t w = png.width;
    if (png.depth < 8) {
        const unsigned per_byte = 8 / png.depth, mask = (1u << png.depth) - 1;
        const unsigned grey_scale = 255 / mask;
        for (std::uint32_t x = 0; x < w; ++x) {
            const unsigned shift = 8 - png.depth * (x % per_byte + 1);
            const unsigned v = (in[x / per_byte] >> shift) & mask;
            if (png.colour == 3) {
                if (v >= static_cast<unsigned>(png.palette_size)) return false;
                out[x] = png.palette[v];
            } else {
                out[x] = rgb(v * grey_scale, v * grey_scale, v * grey_scale);
            }
        }
        return true;
    }
    if (png.depth == 8) {
        switch (png.colour) {
            case 0:
                for (std::uint32_t x = 0; x < w; ++x) out[x] = in[x] * 0x010101u;
                return true;
            case 3:
                for (std::uint32_t x = 0; x < w; ++x) {
                    if (in[x] >= png.palette_size) return false;
                    out[x] = png.palette[in[x]];
                }
                return true;
            case 2:
                for (std::uint32_t x = 0; x < w; ++x, in += 3) out[x] = rgb(in[0], in[1], in[2]);
                return true;
            case 4:
                for (std::uint32_t x = 0; x < w; ++x, in += 2) out[x] = pixel_of(in[0], in[0], in[0], in[1]);
                return true;
            default:  // 6
                for (std::uint32_t x = 0; x < w; ++x, in += 4) out[x] = pixel_of(in[0], in[1], in[2], in[3]);
                return true;
        }
    }
    convert_png_row16(png.colour, in, w, out, deep);
    return true;
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

/// The 16-bit samples of one row as DeepSamples holds them: grey or red, green and blue, alpha
/// blended onto white.
void keep_png_row16(int colour, const unsigned char* in, std::uint32_t width, std::uint16_t* deep) {
    auto v = [](const unsigned char* p) { return (unsigned{p[0]} << 8) | p[1]; };
    const unsigned n = static_cast<unsigned>(channels_of(colour));
    const bool alpha = colour == 4 || colour == 6;
    const unsigned colours = colour == 0 || colour == 4 ? 1 : 3;
    for (std::uint32_t x = 0; x < width; ++x, in += 2 * n) {
        const unsigned a = alpha ? v(in + 2 * colours) : 65535;
        for (unsigned k = 0; k < colours; ++k)
            *deep++ =
                static_cast<std::uint16_t>(a == 65535 ? v(in + 2 * k) : blend16_onto_white(v(in + 2 * k), a));
    }
}

}  // namespace

void convert_png_row16(int colour, const unsigned char* in, std::uint32_t width, std::uint32_t* out,
                       std::uint16_t* deep) {
    if (deep) keep_png_row16(colour, in, width, deep);
    auto s = [](const unsigned char* p) { return reduce16((unsigned{p[0]} << 8) | p[1]); };
    switch (colour) {
        case 0:
            for (std::uint32_t x = 0; x < width; ++x, in += 2) out[x] = s(in) * 0x010101u;
            return;
        case 2:
            for (std::uint32_t x = 0; x < width; ++x, in += 6) out[x] = rgb(s(in), s(in + 2), s(in + 4));
            return;
        case 4:
            for (std::uint32_t x = 0; x < width; ++x, in += 4) {
                const unsigned g = s(in);
                out[x] = pixel_of(g, g, g, s(in + 2));
            }
            return;
        default:  // 6
            for (std::uint32_t x = 0; x < width; ++x, in += 8)
                out[x] = pixel_of(s(in), s(in + 2), s(in + 4), s(in + 6));
            return;
    }
}

std::optional<Bitmap> decode_png_directly(std::string_view bytes, DeepSamples* deep) {
    PlainPng png;
    if (!read_chunks(bytes, png)) return std::nullopt;
    // Sizes beyond the program's limits are left to the caller's checks and libpng's messages.
    if (png.width > kMaxPictureSide || png.height > kMaxPictureSide ||
        std::int64_t{png.width} * png.height > kMaxPicturePixels)
        return std::nullopt;
    const std::size_t row_bytes = (std::size_t{png.width} * png.channels * png.depth + 7) / 8;
    const std::size_t bpp = std::max<std::size_t>(1, static_cast<std::size_t>(png.channels * png.depth / 8));
    if (row_bytes + 1 > kMaxInflated / png.height) return std::nullopt;
    const std::size_t inflated = (row_bytes + 1) * png.height;
    // Deflate never packs more than 1032 bytes into one: data too short for the size the
    // header claims is left to libpng before the picture's memory is taken.
    if (png.data.size() < inflated / kDeflateMaxRatio) return std::nullopt;

    std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(libdeflate_alloc_decompressor());
    if (!inflater) throw std::bad_alloc();
    Bitmap out(static_cast<int>(png.width), static_cast<int>(png.height));
    std::uint32_t* pixels = out.pixels().data();
    // Rows of less than 4 bytes a pixel are inflated into the tail of the picture's own memory
    // and turned into pixels from the top: each row of pixels ends before the next row still to
    // be read begins, so the data needs no second block of fresh memory.
    const std::size_t picture_bytes = out.pixels().size() * sizeof(std::uint32_t);
    const bool in_place = row_bytes + 1 <= 4 * std::size_t{png.width};
    ZeroedArray<unsigned char> separate(in_place ? 0 : inflated);
    unsigned char* raw =
        in_place ? reinterpret_cast<unsigned char*>(pixels) + (picture_bytes - inflated) : separate.data();
    std::size_t in_used = 0, out_made = 0;
    if (libdeflate_zlib_decompress_ex(inflater.get(), png.data.data(), png.data.size(), raw, inflated,
                                      &in_used, &out_made) != LIBDEFLATE_SUCCESS ||
        in_used != png.data.size() || out_made != inflated)
        return std::nullopt;

    DeepSamples samples;
    if (deep && png.depth == 16)
        samples = DeepSamples(static_cast<int>(png.width), static_cast<int>(png.height),
                              png.colour == 0 || png.colour == 4 ? 1 : 3);
    // Each row is unfiltered in a copy of its own, against the copy of the row above.
    std::vector<unsigned char> rows(2 * row_bytes);
    unsigned char* row = rows.data();
    unsigned char* prior = rows.data() + row_bytes;
    for (std::uint32_t y = 0; y < png.height; ++y) {
        const unsigned char* line = raw + y * (row_bytes + 1);
        std::memcpy(row, line + 1, row_bytes);
        if (!unfilter(line[0], row, prior, row_bytes, bpp)) return std::nullopt;
        std::uint16_t* deep_row = samples.empty() ? nullptr : samples.row(static_cast<int>(y));
        if (!convert_row(png, row, pixels + std::size_t{y} * png.width, deep_row)) return std::nullopt;
        std::swap(row, prior);
    }
    if (deep) *deep = std::move(samples);
    return out;
}

}  // namespace velkaro
