// Icon files: the directory of entries is ours; a chosen entry is either a PNG file or a DIB
// with its AND mask.
#include "core/picture/ico_decode.h"

#include <cstdint>
#include <string>

#include "core/picture/bmp.h"
#include "core/picture/png_decode.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

// Reads a little-endian 16-bit value at `at`, so bytes 0x34 0x12 give 0x1234; the caller must make
// sure `at + 1` lies inside `b`.
std::uint32_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}
// Joins two little-endian halves, the word at `at + 2` being the high one, so bytes 01 00 02 00
// give 0x00020001.
std::uint32_t u32(std::string_view b, std::size_t at) {
    return u16(b, at) | u16(b, at + 2) << 16;
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

}  // namespace

Bitmap decode_ico(std::string_view bytes) {
    // The six-byte header holds a zero word, the type (1 for icons, 2 for cursors) and the number
    // of directory entries.
    if (bytes.size() < 6 || u16(bytes, 0) != 0 || (u16(bytes, 2) != 1 && u16(bytes, 2) != 2))
        throw Error("not an icon file");
    const std::size_t count = u16(bytes, 4);
    if (count == 0) throw Error("the icon file holds no pictures");
    // Each directory entry takes 16 bytes after the header, so three entries need 54 bytes. A
    // 16-bit count keeps this sum from overflowing.
    if (6 + 16 * count > bytes.size()) throw Error("the icon directory is cut short");

    std::size_t best = 0;
    std::uint64_t best_area = 0;
    std::uint32_t best_bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = 6 + 16 * i;
        const std::uint64_t w = static_cast<std::uint8_t>(bytes[e]),
                            h = static_cast<std::uint8_t>(bytes[e + 1]);
        // A stored width or height of 0 stands for 256, so sizes 0 and 48 give an area of 256 x 48
        // = 12288.
        const std::uint64_t area = (w ? w : 256) * (h ? h : 256);
        const std::uint32_t bits = u16(bytes, e + 6);
        // The first entry seeds the choice. Only a strictly larger area, or more bits at the same
        // area, replaces it, so among equal entries the earliest wins.
        if (i == 0 || area > best_area || (area == best_area && bits > best_bits)) {
            best = i;
            best_area = area;
            best_bits = bits;
        }
    }
    const std::size_t e = 6 + 16 * best;
    // Both fields are widened to 64 bits, so offset + size cannot wrap before it is compared with
    // the file size.
    const std::uint64_t size = u32(bytes, e + 8), offset = u32(bytes, e + 12);
    if (offset + size > bytes.size())
        throw Error("icon picture " + std::to_string(best + 1) + " lies outside the file");
    const std::string_view entry = bytes.substr(offset, size);
    if (entry.substr(0, kPngSignature.size()) == kPngSignature) return decode_png(entry);
    // Any entry without the PNG signature is taken as a DIB.
    return read_icon_dib(entry);
}

}  // namespace velkaro
