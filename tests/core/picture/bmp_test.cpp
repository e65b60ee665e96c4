// Our BMP reader on hand-built files of every layout, its refusals, and the writer's round trip.
#include "core/picture/bmp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/text/error.h"
#include "picture_test_util.h"

namespace velkaro {
namespace {

using test::bmp_file;
using test::info_header;
using test::le16;
using test::le32;

// le32 writes 0x00RRGGBB as the bytes blue, green, red, 0, which is how a BMP palette entry is
// stored.
std::string palette(std::initializer_list<std::uint32_t> colours) {  // 0x00RRGGBB as written
    std::string out;
    for (std::uint32_t c : colours) out += le32(c);
    return out;
}

// Values above 127 wrap into char, so whole bytes such as 0xA5 can be written.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

constexpr std::uint32_t R = rgb(255, 0, 0), G = rgb(0, 255, 0), B = rgb(0, 0, 255), W = kWhite, K = kBlack;

// Each layout pairs the file bytes with the expected pixels, always listed top row first, whatever
// row order the file uses.
struct Layout {
    const char* name;
    std::string file;
    int width, height;
    std::vector<std::uint32_t> pixels;  ///< top row first
};

// In the 24-bit bottom-up file each 6-byte row is padded to 8. The first stored row is the bottom
// one: 0,0,255 read as blue, green, red gives R, then G. The top row is B, W, giving the expected
// B, W, R, G. In the top-down file the same bytes are read with a height of -2, written at offset
// 8, so the first stored row is the top.
std::vector<Layout> layouts() {
    // Palette index 0 is red, 1 green and 2 blue. In the 1-bit file, 0xA5 read from its top bit
    // down gives 1,0,1,0,0,1,0,1, and 0x80 adds one more 1 for the ninth pixel; 1 is white and 0
    // black. In the 4-bit file the high nibble is the left pixel. In the 8-bit file the palette
    // holds two colours, so index 7 reads as black.
    const std::string pal3 = palette({0xFF0000, 0x00FF00, 0x0000FF});
    // In 5-5-5, 0x0421 holds 1 in each channel, and a 5-bit 1 scales to 8. In 5-6-5, 0x1863 holds
    // 3, 3, 3, giving 24, 12, 24. The V4 masks put red in the lowest byte, so bytes 10, 20, 30
    // read as rgb(10, 20, 30). The fourth byte of BGRX is ignored. The OS/2 header uses 16-bit
    // sizes and 3-byte palette entries.
    return {
        {"24-bit bottom-up, rows padded",
         bmp_file(info_header(2, 2, 24), "",
                  bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})),
         2,
         2,
         {B, W, R, G}},
        {"24-bit top-down",
         bmp_file(info_header(2, 2, 24).replace(8, 4, le32(static_cast<std::uint32_t>(-2))), "",
                  bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})),
         2,
         2,
         {R, G, B, W}},
        {"1-bit across a byte boundary",
         bmp_file(info_header(9, 1, 1), palette({0, 0xFFFFFF}), bytes({0xA5, 0x80, 0, 0})),
         9,
         1,
         {W, K, W, K, K, W, K, W, W}},
        {"4-bit", bmp_file(info_header(3, 1, 4), pal3, bytes({0x01, 0x20, 0, 0})), 3, 1, {R, G, B}},
        {"8-bit index past a short palette is black",
         bmp_file(info_header(3, 1, 8, 0, 2), palette({0xFF0000, 0x00FF00}), bytes({1, 0, 7, 0})),
         3,
         1,
         {G, R, K}},
        {"16-bit 5-5-5 by default",
         bmp_file(info_header(2, 1, 16), "", le16(0x7FFF) + le16(0x0421)),
         2,
         1,
         {W, rgb(8, 8, 8)}},
        {"16-bit 5-6-5 bit fields after a 40-byte header",
         bmp_file(info_header(4, 1, 16, 3), le32(0xF800) + le32(0x07E0) + le32(0x001F),
                  le16(0xF800) + le16(0x07E0) + le16(0x001F) + le16(0x1863)),
         4,
         1,
         {R, G, B, rgb(24, 12, 24)}},
        {"32-bit BGRX",
         bmp_file(info_header(1, 1, 32), "", bytes({30, 20, 10, 0x55})),
         1,
         1,
         {rgb(10, 20, 30)}},
        {"32-bit bit fields in a V4 header",
         bmp_file(info_header(1, 1, 32, 3).replace(0, 4, le32(108)) + le32(0xFF) + le32(0xFF00) +
                      le32(0xFF0000) + le32(0) + std::string(52, '\0'),
                  "", bytes({10, 20, 30, 0})),
         1,
         1,
         {rgb(10, 20, 30)}},
        {"OS/2 header with 3-byte palette",
         bmp_file(le32(12) + le16(2) + le16(1) + le16(1) + le16(8), bytes({0, 0, 255, 255, 0, 0}),
                  bytes({1, 0, 0, 0})),
         2,
         1,
         {B, R}},
        {"RLE8 runs, absolute run, end of line, delta and end of picture",
         bmp_file(info_header(4, 3, 8, 1), pal3,
                  bytes({2, 1, 0, 0,              // bottom row: G G, rest skipped
                         0, 3, 2, 1, 2, 0, 0, 0,  // middle row: absolute B G B (padded), end of line
                         0, 2, 1, 0,              // delta: one right in the top row
                         1, 1,                    // G at x 1
                         0, 1})),                 // end of picture
         4,
         3,
         {R, G, R, R, B, G, B, R, G, G, R, R}},
        {"RLE4 alternating run and odd absolute run",
         bmp_file(info_header(6, 1, 4, 2), pal3, bytes({3, 0x12, 0, 3, 0x01, 0x20, 0, 1})),
         6,
         1,
         {G, B, G, R, G, B}},
        {"RLE8 without an end-of-picture mark after the last row",
         bmp_file(info_header(2, 2, 8, 1), pal3, bytes({2, 1, 0, 0, 1, 2, 1, 1})),
         2,
         2,
         {B, G, G, G}},
        {"RLE8 rows of odd width padded to even by their runs",
         bmp_file(info_header(3, 1, 8, 1), pal3, bytes({3, 1, 1, 0, 0, 0, 0, 1})),
         3,
         1,
         {G, G, G}},
        {"RLE4 whose last end of line closes the picture",
         bmp_file(info_header(2, 1, 4, 2), pal3, bytes({2, 0x21, 0, 0})),
         2,
         1,
         {B, G}},
    };
}

// Every RLE pixel that is never written keeps palette index 0, red. In the first RLE8 file a run
// of two greens and an end of line give a bottom row of G, G, R, R. An absolute run of three is
// padded to an even count, and a delta of one to the right precedes the top row's single green.
// Data that stops right after the last row, or an end of line that closes the last row, is
// accepted. A run may fill the padding to an even width, where its extra pixel is dropped.
TEST(ReadBmp, EveryLayout) {
    for (const Layout& l : layouts()) {
        SCOPED_TRACE(l.name);
        const Bitmap got = read_bmp(l.file);
        ASSERT_EQ(got.width(), l.width);
        ASSERT_EQ(got.height(), l.height);
        EXPECT_EQ(got.pixels(), l.pixels);
    }
}

// The damaged copies edit the 2 x 2 file's header fields in place: offset 10 holds the pixel data
// offset and offset 14 the info header size.
TEST(ReadBmp, RefusesDamagedAndLyingFiles) {
    const std::string ok = bmp_file(info_header(2, 2, 24), "", std::string(16, '\0'));
    // The cases cover sizes the file cannot hold, unknown depths and compressions, RLE on a
    // non-8-bit depth, masks cut after 58 bytes, and RLE data that runs out too early.
    const std::pair<const char*, std::string> cases[] = {
        {"no signature", "XX" + ok.substr(2)},
        {"cut inside the header", ok.substr(0, 30)},
        {"pixel rows cut short", ok.substr(0, ok.size() - 5)},
        {"header size past the end", std::string(ok).replace(14, 4, le32(5000))},
        {"pixel offset past the end", std::string(ok).replace(10, 4, le32(5000))},
        {"pixel offset inside the header", std::string(ok).replace(10, 4, le32(20))},
        {"zero width", bmp_file(info_header(0, 2, 24), "", std::string(16, '\0'))},
        {"100000 x 100000 in a small file",
         bmp_file(info_header(100000, 100000, 24), "", std::string(64, '\0'))},
        {"20000 x 20000 in a small file", bmp_file(info_header(20000, 20000, 24), "", std::string(64, '\0'))},
        {"huge RLE picture from a few bytes", bmp_file(info_header(20000, 20000, 8, 1), "", bytes({0, 1}))},
        {"7-bit pixels", bmp_file(info_header(2, 2, 7), "", std::string(16, '\0'))},
        {"JPEG inside", bmp_file(info_header(2, 2, 24, 4), "", std::string(16, '\0'))},
        {"RLE8 on 24-bit pixels", bmp_file(info_header(2, 2, 24, 1), "", std::string(16, '\0'))},
        {"bit fields cut short", bmp_file(info_header(2, 2, 16, 3), "", "").substr(0, 58)},
        {"RLE data ends before the picture does", bmp_file(info_header(4, 3, 8, 1), "", bytes({2, 1, 0, 0}))},
        {"RLE absolute run past the end", bmp_file(info_header(4, 3, 8, 1), "", bytes({0, 9, 1, 2}))},
    };
    for (const auto& [name, file] : cases) EXPECT_THROW(read_bmp(file), Error) << name;
}

// Compressed data that would draw outside the picture is corrupt, whatever fitted before it.
TEST(ReadBmp, RefusesRleThatLeavesThePicture) {
    // Each picture is small, so a run, a delta or an absolute block overshoots it with only a few
    // bytes.
    const std::string pal3 = palette({0xFF0000, 0x00FF00, 0x0000FF});
    auto rle8 = [&](std::initializer_list<int> data) {
        return bmp_file(info_header(4, 2, 8, 1), pal3, bytes(data));
    };
    auto rle3 = [&](std::initializer_list<int> data) {
        return bmp_file(info_header(3, 2, 8, 1), pal3, bytes(data));
    };
    auto rle4 = [&](std::initializer_list<int> data) {
        return bmp_file(info_header(4, 2, 4, 2), pal3, bytes(data));
    };
    // A run may reach the row's padding but not beyond it. A run that fills a row does not wrap
    // into the next row, and any move that lands past the last row or right edge is refused.
    const std::pair<const char*, std::string> cases[] = {
        {"RLE8 run past the row", rle8({5, 1, 0, 1})},
        {"RLE8 run past the padding of a 3-pixel row", rle3({2, 1, 3, 1, 0, 1})},
        {"RLE8 run of 255 in a 4-pixel row", rle8({255, 1, 255, 1, 0, 1})},
        {"RLE8 run filling a row, then one more pixel", rle8({4, 1, 1, 1, 0, 1})},
        {"RLE8 run past the last row", rle8({0, 0, 0, 0, 2, 1, 0, 1})},
        {"RLE8 end of line past the last row", rle8({0, 0, 0, 0, 0, 0, 0, 1})},
        {"RLE8 delta past the right edge", rle8({2, 1, 0, 2, 3, 0, 0, 1})},
        {"RLE8 delta past the top row", rle8({0, 2, 0, 2, 0, 1})},
        {"RLE8 delta far past the picture", rle8({0, 2, 200, 200, 1, 1, 0, 1})},
        {"RLE8 absolute block past the row", rle8({0, 5, 1, 2, 1, 2, 1, 0, 0, 1})},
        {"RLE8 absolute block past the data", rle8({0, 4, 1, 2})},
        {"RLE8 stops in the middle of the last row", rle8({0, 0, 2, 1})},
        {"RLE4 run past the row and its padding", rle4({9, 0x12, 0, 1})},
        {"RLE4 absolute block past the row and its padding",
         rle4({0, 9, 0x12, 0x12, 0x12, 0x12, 0x10, 0, 0, 1})},
        {"RLE4 delta past the picture", rle4({0, 2, 1, 2, 0, 1})},
        {"RLE4 absolute block past the data", rle4({0, 7, 0x12})},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        try {
            read_bmp(file);
            ADD_FAILURE() << "loaded";
        } catch (const Error& e) {
            // Every RLE refusal must carry the same "compressed pixel data" wording, so a generic
            // read error would fail this check.
            EXPECT_NE(std::string(e.what()).find("compressed pixel data"), std::string::npos) << e.what();
        }
    }
}

Bitmap sample(int w, int h) {
    Bitmap b(w, h);
    // Each pixel gets distinct channels, so swapped channels or misplaced rows change the result.
    // The largest value, 5 * 40 + 3, stays within a byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.set_pixel(x, y, rgb(x * 40 + 3, y * 50 + 7, (x * 7 + y * 13) & 0xFF));
    return b;
}

TEST(WriteBmp, RoundTripsEveryRowPadding) {
    for (int w = 1; w <= 5; ++w) {
        const Bitmap b = sample(w, 3);
        const std::string file = encode_bmp(b);
        // 54 header bytes plus three rows of 3 * w bytes each, padded to a multiple of four: w 1
        // gives 4, w 2 gives 8, w 5 gives 16.
        EXPECT_EQ(file.size(), 54u + 3u * ((3u * w + 3) / 4 * 4)) << w;
        EXPECT_EQ(read_bmp(file), b) << w;
    }
}

TEST(WriteBmp, FileIsReadByImageMagick) {
    const auto path = std::filesystem::temp_directory_path() / "velkaro_picture_write_test.bmp";
    const Bitmap b = sample(7, 5);
    write_bmp(b, path);
    const auto seen = test::imagemagick_pixels(path, true);
    // The file is removed before any skip, so no temporary file is left behind either way.
    std::filesystem::remove(path);
    // An empty result means ImageMagick could not be run, so the test is skipped rather than
    // failed.
    if (!seen) GTEST_SKIP() << "ImageMagick's convert is not available";
    EXPECT_EQ(*seen, b);
}

// An empty picture writes only the 14-byte file header and the 40-byte info header.
TEST(WriteBmp, EmptyPictureGivesHeaderOnly) {
    EXPECT_EQ(encode_bmp(Bitmap()).size(), 54u);
}

std::string icon_dib(int w, int h, int bpp, const std::string& colour_rows, const std::string& mask_rows) {
    // An icon DIB has no file header, and its height covers the colour rows plus the AND mask
    // rows, hence 2 * h.
    return info_header(w, 2 * h, bpp) + colour_rows + mask_rows;
}

TEST(ReadIconDib, AndMaskMakesPixelsWhite) {
    // 2 x 1, 24-bit: red and green; the mask hides the second pixel.
    const std::string dib = icon_dib(2, 1, 24, bytes({0, 0, 255, 0, 255, 0, 0, 0}), bytes({0x40, 0, 0, 0}));
    // Mask bits are read from the top bit down. 0x40 sets the second pixel's bit, which makes that
    // pixel white.
    EXPECT_EQ(read_icon_dib(dib).pixels(), (std::vector<std::uint32_t>{R, W}));
}

// With no mask bytes at all, no pixel is hidden.
TEST(ReadIconDib, WithoutMaskThePictureIsWhole) {
    const std::string dib = icon_dib(2, 1, 24, bytes({0, 0, 255, 0, 255, 0, 0, 0}), "");
    EXPECT_EQ(read_icon_dib(dib).pixels(), (std::vector<std::uint32_t>{R, G}));
}

TEST(ReadIconDib, AlphaIsBlendedOntoWhiteAndWinsOverTheMask) {
    // 3 x 1, 32-bit BGRA: opaque red, transparent black, half-transparent blue; mask all clear.
    const std::string dib =
        icon_dib(3, 1, 32, bytes({0, 0, 255, 255, 0, 0, 0, 0, 255, 0, 0, 128}), bytes({0, 0, 0, 0}));
    // Alpha 0 gives white even though the mask is clear. Alpha 128 on blue leaves 255 * 127 / 255
    // = 127 in red and green.
    EXPECT_EQ(read_icon_dib(dib).pixels(), (std::vector<std::uint32_t>{R, W, rgb(127, 127, 255)}));
}

TEST(ReadIconDib, ThirtyTwoBitsWithoutAlphaUseTheMask) {
    // Every alpha byte is zero here, so alpha is ignored: the green pixel stays green and the mask
    // bit 0x80 whitens the first pixel.
    const std::string dib = icon_dib(2, 1, 32, bytes({0, 0, 255, 0, 0, 255, 0, 0}), bytes({0x80, 0, 0, 0}));
    EXPECT_EQ(read_icon_dib(dib).pixels(), (std::vector<std::uint32_t>{W, G}));
}

}  // namespace
}  // namespace velkaro
