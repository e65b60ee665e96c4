// Our BMP reader: file header, every known info header, palette, masks and pixel data, with every
// count checked against the bytes actually present.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/picture/alpha_blend.h"
#include "core/picture/bmp.h"
#include "core/picture/picture_limits.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5,
                        kAlphaBitFields = 6;

// Little-endian reads without a bounds test; callers check that the bytes exist.
std::uint32_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}
std::uint32_t u32(std::string_view b, std::size_t at) {
    return u16(b, at) | u16(b, at + 2) << 16;
}
std::int32_t i32(std::string_view b, std::size_t at) {
    return static_cast<std::int32_t>(u32(b, at));
}

/// One colour channel of a bit-field pixel: where it sits and how wide it is.
struct Channel {
    int shift = 0;
    int bits = 0;

    // shift finds the mask's lowest set bit and bits counts the contiguous ones above it; 0x03E0
    // gives shift 5 and bits 5, and set bits above a gap are ignored.
    explicit Channel(std::uint32_t mask = 0) {
        if (mask == 0) return;
        while (!((mask >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
    }
    /// The channel's value scaled to 0..255 (narrow fields repeat their bits, as 5 -> 8 bits).
    unsigned get(std::uint32_t pixel) const {
        // An absent mask, such as alpha outside icons, reads as 0.
        if (bits == 0) return 0;
        const std::uint32_t v = (pixel >> shift) & (bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
        // Fields of 8 bits or more keep their top 8 bits.
        if (bits >= 8) return v >> (bits - 8);
        unsigned out = 0;
        // Each pass appends a copy of the field below the previous one: 5-bit 22 gives 176 then 5,
        // together 181, and 31 gives 255, so full scale stays full.
        for (int filled = 0; filled < 8; filled += bits) out |= (v << 8) >> (filled + bits);
        return out & 0xFF;
    }
};

/// What the info header and its masks and palette say.
struct Dib {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool top_down = false;
    int bpp = 0;
    std::uint32_t compression = kRgb;
    Channel red, green, blue, alpha;
    std::vector<std::uint32_t> palette;
    std::size_t end_of_tables = 0;  ///< offset just past the header, masks and palette
};

std::string bits_text(int bpp) {
    return std::to_string(bpp) + "-bit";
}

/// Parses the info header at the start of `dib`; the palette ends at `palette_limit` at most.
Dib parse_header(std::string_view dib, std::size_t palette_limit, bool icon) {
    if (dib.size() < 4) throw Error("the bitmap header is missing");
    const std::uint32_t size = u32(dib, 0);
    // The header's first field is its own size, which also picks the layout; it must fit in the
    // bytes given.
    if (size < 12 || size > dib.size()) throw Error("the bitmap header is damaged or cut short");
    Dib d;
    std::size_t entry_size = 4;
    std::uint32_t colours_used = 0;
    // Sizes 16 and 64 and any from 13 to 39 are taken as OS/2 2.x headers, where compression codes
    // above 2 are refused as Huffman and RLE24.
    const bool os2_v2 = size == 16 || size == 64 || (size > 12 && size < 40);
    // A 12-byte core header has unsigned 16-bit width and height and three-byte palette entries
    // without the spare byte.
    if (size == 12) {
        d.width = u16(dib, 4);
        d.height = u16(dib, 6);
        d.bpp = static_cast<int>(u16(dib, 10));
        entry_size = 3;
    } else {
        if (size < 16) throw Error("the bitmap header is damaged");
        d.width = i32(dib, 4);
        const std::int64_t h = i32(dib, 8);
        d.top_down = h < 0;
        d.height = h < 0 ? -h : h;
        d.bpp = static_cast<int>(u16(dib, 14));
        if (size >= 20) d.compression = u32(dib, 16);
        if (size >= 36) colours_used = u32(dib, 32);
    }
    // An icon's height covers the colour rows and the AND-mask rows, so 32 x 64 means a 32 x 32
    // picture.
    if (icon) d.height /= 2;
    if (os2_v2 && d.compression > kRle4) throw Error("OS/2 Huffman and RLE24 bitmaps are not supported");
    if (d.compression == kJpeg || d.compression == kPng)
        throw Error("BMP files holding JPEG or PNG data are not supported");
    if (d.compression > kAlphaBitFields)
        throw Error("unknown BMP compression " + std::to_string(d.compression));

    const bool indexed = d.bpp == 1 || d.bpp == 4 || d.bpp == 8;
    if (!indexed && d.bpp != 16 && d.bpp != 24 && d.bpp != 32)
        throw Error(bits_text(d.bpp) + " bitmaps are not supported");
    if ((d.compression == kRle8 && d.bpp != 8) || (d.compression == kRle4 && d.bpp != 4) ||
        ((d.compression == kBitFields || d.compression == kAlphaBitFields) && d.bpp != 16 && d.bpp != 32))
        throw Error("the compression does not fit a " + bits_text(d.bpp) + " bitmap");
    // Checked before any mask, palette or pixel byte is read.
    check_picture_size(d.width, d.height);

    std::size_t at = size;
    std::array<std::uint32_t, 4> masks{};
    // Defaults when no masks are given: 5-5-5 for 16 bits, 8-8-8 for 32 bits, and the top byte as
    // alpha only for icons.
    if (d.bpp == 16)
        masks = {0x7C00, 0x03E0, 0x001F, 0};
    else if (d.bpp == 32)
        masks = {0xFF0000, 0xFF00, 0xFF, icon ? 0xFF000000u : 0};
    if (d.compression == kBitFields || d.compression == kAlphaBitFields) {
        const std::size_t count = d.compression == kAlphaBitFields ? 4 : 3;
        // Only masks the header covers are read: a 52-byte header holds three, a 56-byte one four,
        // so with alpha bit fields a 52-byte header keeps the default alpha mask.
        if (size >= 52) {  // the masks are part of the V2..V5 header
            for (std::size_t i = 0; i < count && 40 + 4 * i + 4 <= size; ++i) masks[i] = u32(dib, 40 + 4 * i);
        } else {
            // Otherwise the masks follow the header, as with a 40-byte header, and the palette
            // starts after them.
            if (at + 4 * count > dib.size()) throw Error("the colour masks are cut short");
            for (std::size_t i = 0; i < count; ++i) masks[i] = u32(dib, at + 4 * i);
            at += 4 * count;
        }
    }
    d.red = Channel(masks[0]);
    d.green = Channel(masks[1]);
    d.blue = Channel(masks[2]);
    d.alpha = Channel(masks[3]);

    if (indexed) {
        const std::size_t max_entries = std::size_t{1} << d.bpp;
        // A colour count of 0 or above 2^bpp means the full 2^bpp entries.
        std::size_t entries = colours_used == 0 || colours_used > max_entries ? max_entries : colours_used;
        // Entries stop where the pixel data or the bytes end: an 8-bit file with 64 bytes of room
        // and four-byte entries keeps 16 colours; missing indices later read as black.
        const std::size_t room =
            palette_limit > at ? (std::min(palette_limit, dib.size()) - at) / entry_size : 0;
        entries = std::min(entries, room);
        d.palette.reserve(entries);
        for (std::size_t i = 0; i < entries; ++i, at += entry_size) {
            // Entries are stored blue, green, red; entry_size skips the fourth byte of 4-byte
            // entries.
            const auto b = static_cast<std::uint8_t>(dib[at]), g = static_cast<std::uint8_t>(dib[at + 1]),
                       r = static_cast<std::uint8_t>(dib[at + 2]);
            d.palette.push_back(rgb(r, g, b));
        }
    }
    d.end_of_tables = at;
    return d;
}

std::int64_t row_stride(std::int64_t width, int bits) {
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, stored in 12 bytes.
    return (width * bits + 31) / 32 * 4;
}

/// Target row of file row `file_row`.
int picture_row(const Dib& d, std::int64_t file_row) {
    // Bottom-up files store the bottom row first: with height 10, file row 0 is picture row 9.
    return static_cast<int>(d.top_down ? file_row : d.height - 1 - file_row);
}

std::uint32_t palette_colour(const Dib& d, unsigned index) {
    return index < d.palette.size() ? d.palette[index] : kBlack;
}

/// Uncompressed rows; `alpha` (when given) receives each pixel's alpha for 32-bit data.
void decode_plain(const Dib& d, std::string_view data, Bitmap& out, std::vector<std::uint8_t>* alpha) {
    // check_data_size has made sure every row is present, and each row reads only its (width x bpp
    // + 7) / 8 bytes, so a last row without padding is enough.
    const std::int64_t stride = row_stride(d.width, d.bpp);
    const int w = static_cast<int>(d.width);
    for (std::int64_t fr = 0; fr < d.height; ++fr) {
        const int y = picture_row(d, fr);
        const auto* row = reinterpret_cast<const std::uint8_t*>(data.data() + fr * stride);
        std::uint32_t* px = out.pixels().data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            switch (d.bpp) {
                case 1:
                    // The leftmost pixel sits in the most significant bit.
                    px[x] = palette_colour(d, (row[x >> 3] >> (7 - (x & 7))) & 1);
                    break;
                case 4:
                    // The high nibble is the left pixel.
                    px[x] = palette_colour(d, (row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF);
                    break;
                case 8:
                    px[x] = palette_colour(d, row[x]);
                    break;
                case 24:
                    px[x] = rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                    break;
                default: {
                    // 16- and 32-bit pixels are little-endian words split by the channel masks;
                    // the cast keeps the shift by 24 unsigned, since a byte promoted to int cannot
                    // take values from 128 up shifted that far.
                    const std::uint32_t v = d.bpp == 16
                                                ? row[2 * x] | row[2 * x + 1] << 8
                                                : row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16 |
                                                      static_cast<std::uint32_t>(row[4 * x + 3]) << 24;
                    px[x] = rgb(d.red.get(v), d.green.get(v), d.blue.get(v));
                    if (alpha) (*alpha)[static_cast<std::size_t>(y) * w + x] = d.alpha.get(v);
                }
            }
        }
    }
}

/// RLE8 and RLE4 data; pixels the data skips keep palette entry 0. A run, an absolute block, a
/// delta or an end of line that leaves the picture means the data is corrupt, and so does data that
/// stops before the last row is complete; a missing end-of-picture mark after it is harmless.
void decode_rle(const Dib& d, std::string_view data, Bitmap& out) {
    // Pixels never written, through deltas, early ends of line or the end mark, keep palette entry
    // 0.
    std::fill(out.pixels().begin(), out.pixels().end(), palette_colour(d, 0));
    const bool four = d.compression == kRle4;
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
    const std::size_t n = data.size();
    std::size_t i = 0;
    std::int64_t x = 0, fr = 0;
    auto corrupt = [&](const std::string& what) {
        return Error("the compressed pixel data is corrupt: " + what + " (at byte " + std::to_string(i) +
                     ")");
    };
    // Runs may cover the row's padding, which put counts but does not draw: width 3 at 8 bits has
    // a 4-byte stride, so 4 pixels.
    const std::int64_t padded_width = row_stride(d.width, d.bpp) * 8 / d.bpp;
    // Pixels x .. x + count - 1 of the current row must lie inside the row and its padding.
    auto fits = [&](unsigned count, const char* what) {
        if (fr >= d.height) throw corrupt(std::string(what) + " after the last row");
        if (x + count > padded_width)
            throw corrupt(std::string(what) + " runs past the end of row " + std::to_string(fr));
    };
    auto put = [&](unsigned index) {
        if (x < d.width) out.set_pixel(static_cast<int>(x), picture_row(d, fr), palette_colour(d, index));
        ++x;
    };
    for (;;) {
        // Data may stop without an end mark only once every row is done or the last row is filled
        // to its width.
        if (i + 2 > n) {
            if (fr >= d.height || (fr == d.height - 1 && x >= d.width)) return;
            throw Error("the compressed pixel data is cut short");
        }
        const unsigned count = p[i], value = p[i + 1];
        if (count > 0) {
            fits(count, "a run");
            // In RLE4 a run alternates the value's high and low nibble: count 5 of 0x12 gives 1,
            // 2, 1, 2, 1.
            for (unsigned k = 0; k < count; ++k) put(four ? (k & 1 ? value & 0xF : value >> 4) : value);
            i += 2;
        } else if (value == 0) {
            if (fr >= d.height) throw corrupt("an end of line after the last row");
            x = 0;
            ++fr;
            i += 2;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (i + 4 > n) throw Error("the compressed pixel data is cut short");
            // A delta may leave x at the row's end but must land on an existing row.
            if (x + p[i + 2] > d.width || fr + p[i + 3] >= d.height)
                throw corrupt("a move of " + std::to_string(p[i + 2]) + " right and " +
                              std::to_string(p[i + 3]) + " rows leaves the picture");
            x += p[i + 2];
            fr += p[i + 3];
            i += 4;
        } else {
            // Absolute blocks are padded to an even byte count: RLE8 with 3 pixels reads 3 bytes
            // plus 1 pad, RLE4 with 5 pixels 3 bytes plus 1.
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (i + 2 + bytes > n) throw Error("the compressed pixel data is cut short");
            fits(value, "an absolute block");
            for (unsigned k = 0; k < value; ++k) {
                const unsigned byte = p[i + 2 + (four ? k / 2 : k)];
                put(four ? (k & 1 ? byte & 0xF : byte >> 4) : byte);
            }
            i += 2 + bytes + (bytes & 1);
        }
    }
}

/// Refuses data too short for the picture before anything is allocated. Plain rows must all be
/// there (the last one may lack its padding); RLE packs at most 255 pixels into two bytes, and we
/// allow skips in the generous figure.
void check_data_size(const Dib& d, std::string_view data) {
    if (d.compression == kRle8 || d.compression == kRle4)
        return check_data_holds(d.width * d.height, data.size(), 1024);
    // Width 3 at 24 bits with height 2 needs 12 + 9 = 21 bytes.
    const std::int64_t last_row_bytes = (d.width * d.bpp + 7) / 8;
    if (static_cast<std::int64_t>(data.size()) < row_stride(d.width, d.bpp) * (d.height - 1) + last_row_bytes)
        throw Error("the pixel data is cut short (" + std::to_string(data.size()) + " bytes for " +
                    std::to_string(d.width) + " x " + std::to_string(d.height) + " " + bits_text(d.bpp) +
                    " pixels)");
}

Bitmap decode(const Dib& d, std::string_view data, std::vector<std::uint8_t>* alpha) {
    check_data_size(d, data);
    Bitmap out(static_cast<int>(d.width), static_cast<int>(d.height), kBlack);
    if (d.compression == kRle8 || d.compression == kRle4)
        decode_rle(d, data, out);
    else
        decode_plain(d, data, out, alpha);
    return out;
}

}  // namespace

Bitmap read_bmp(std::string_view bytes) {
    if (bytes.size() < 2 || bytes.substr(0, 2) != "BM") throw Error("not a BMP file (no \"BM\" signature)");
    // A 14-byte file header plus the info header's size field needs 18 bytes.
    if (bytes.size() < 18) throw Error("the BMP file is cut short");
    const std::uint32_t offset = u32(bytes, 10);
    const std::string_view dib = bytes.substr(14);
    // The palette may only use bytes before the pixel data; an offset under 14 leaves room for
    // none.
    const Dib d = parse_header(dib, offset >= 14 ? offset - 14 : 0, false);
    // The pixel data must start after the header, masks and palette and inside the file.
    if (offset < 14 + d.end_of_tables || offset > bytes.size())
        throw Error("the pixel data offset " + std::to_string(offset) + " lies outside the file's data");
    return decode(d, bytes.substr(offset), nullptr);
}

Bitmap read_icon_dib(std::string_view dib) {
    // Icons have no file header or offset, so the palette may run to the end and the pixels follow
    // the tables.
    const Dib d = parse_header(dib, dib.size(), true);
    const std::string_view data = dib.substr(d.end_of_tables);
    check_data_size(d, data);
    std::vector<std::uint8_t> alpha;
    if (d.bpp == 32) alpha.assign(static_cast<std::size_t>(d.width * d.height), 0);
    Bitmap out = decode(d, data, d.bpp == 32 ? &alpha : nullptr);
    auto& px = out.pixels();
    // Any non-zero alpha means the alpha channel is used; all zero means it is not, and the AND
    // mask decides.
    if (std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 0; })) {
        for (std::size_t i = 0; i < px.size(); ++i)
            px[i] = blend_onto_white(px[i] & 0xFF, (px[i] >> 8) & 0xFF, (px[i] >> 16) & 0xFF, alpha[i]);
        return out;
    }
    // Without alpha the AND mask after the colour rows marks transparent pixels; icons
    // without a complete mask are shown whole.
    const std::size_t colour_bytes = static_cast<std::size_t>(row_stride(d.width, d.bpp) * d.height);
    const std::int64_t mask_stride = row_stride(d.width, 1);
    // Compressed icons and icons whose mask rows are not all there are returned without
    // transparency.
    if (d.compression != kRgb || data.size() < colour_bytes + mask_stride * d.height) return out;
    const std::string_view mask = data.substr(colour_bytes);
    for (std::int64_t fr = 0; fr < d.height; ++fr)
        for (std::int64_t x = 0; x < d.width; ++x)
            if ((static_cast<std::uint8_t>(mask[fr * mask_stride + x / 8]) >> (7 - x % 8)) & 1)
                out.set_pixel(static_cast<int>(x), picture_row(d, fr), kWhite);
    return out;
}

}  // namespace velkaro
