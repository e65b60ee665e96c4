// The icon container: which entry is the picture, PNG and DIB entries, damaged directories.
#include "core/picture/ico_decode.h"

#include <gtest/gtest.h>

#include "core/io/file_io.h"
#include "core/picture/png_decode.h"
#include "core/text/error.h"
#include "picture_test_util.h"

namespace velkaro {
namespace {

using test::le16;
using test::le32;

struct Entry {
    // Width and height are written into the directory masked to one byte each, which is how 256
    // becomes 0 there.
    int width, height, bits;  ///< as the directory says (256 is written as 0)
    std::string data;
};

// The file is a 6-byte header of 0, 1 and the entry count, then 16 bytes of directory per entry,
// then the entries' data in order. With one entry, its data starts at offset 22.
std::string icon(const std::vector<Entry>& entries) {
    std::string dir = le16(0) + le16(1) + le16(static_cast<std::uint32_t>(entries.size()));
    std::string blobs;
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const Entry& e : entries) {
        dir += std::string{static_cast<char>(e.width & 0xFF), static_cast<char>(e.height & 0xFF), 0, 0};
        // Each directory entry holds one plane, the bit count, the data's size and its offset in
        // the file.
        dir += le16(1) + le16(static_cast<std::uint32_t>(e.bits)) +
               le32(static_cast<std::uint32_t>(e.data.size())) + le32(offset);
        offset += static_cast<std::uint32_t>(e.data.size());
        blobs += e.data;
    }
    return dir + blobs;
}

/// A 1 x 1 24-bit icon DIB of one colour, with a clear AND mask.
std::string dib_1x1(std::uint32_t colour) {
    // The DIB height of 2 counts both the colour row and the AND row. That gives one 3-byte pixel
    // padded to 4 bytes, then one all-zero 4-byte AND row.
    return test::info_header(1, 2, 24) +
           std::string{static_cast<char>(colour >> 16), static_cast<char>(colour >> 8),
                       static_cast<char>(colour), 0} +
           le32(0);
}

TEST(DecodeIco, LargestEntryIsThePicture) {
    const std::string png = read_file(test::picture_fixture("png_rgb.png"));  // 7 x 5
    const Bitmap from_png = decode_png(png);
    // The 7 x 5 PNG entry wins over the 1 x 1 DIB whichever comes first in the directory.
    EXPECT_EQ(decode_ico(icon({{1, 1, 24, dib_1x1(0x123456)}, {7, 5, 32, png}})), from_png);
    EXPECT_EQ(decode_ico(icon({{7, 5, 32, png}, {1, 1, 24, dib_1x1(0x123456)}})), from_png);
}

// Between entries of equal size, 24 bits beats 8. Between entries with equal bit counts too, the
// first entry wins.
TEST(DecodeIco, SameSizeTakesTheDeeperEntryThenTheFirst) {
    EXPECT_EQ(decode_ico(icon({{1, 1, 8, dib_1x1(0x111111)}, {1, 1, 24, dib_1x1(0x222222)}})).pixel(0, 0),
              0x222222u);
    EXPECT_EQ(decode_ico(icon({{1, 1, 24, dib_1x1(0x111111)}, {1, 1, 24, dib_1x1(0x222222)}})).pixel(0, 0),
              0x111111u);
}

TEST(DecodeIco, ZeroInTheDirectoryMeans256) {
    // The entry written as 0 x 0 counts as 256 x 256, so it beats the 255 x 255 entry.
    EXPECT_EQ(
        decode_ico(icon({{0, 0, 24, dib_1x1(0x333333)}, {255, 255, 24, dib_1x1(0x444444)}})).pixel(0, 0),
        0x333333u);
}

TEST(DecodeIco, RefusesDamagedDirectories) {
    const std::string good = icon({{1, 1, 24, dib_1x1(0)}});
    // In the one-entry file, bytes 2 to 3 hold the type, the entry spans bytes 6 to 21, bytes 14
    // to 17 hold its size and bytes 18 to 21 its offset. An offset of 0xFFFFFFF0 puts the entry
    // far past the end of the file.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not an icon", std::string(good).replace(2, 2, le16(7))},
        {"no entries", le16(0) + le16(1) + le16(0)},
        {"directory cut short", good.substr(0, 15)},
        {"entry past the end", std::string(good).replace(14, 4, le32(1000))},
        {"entry offset past the end", std::string(good).replace(18, 4, le32(0xFFFFFFF0u))},
        {"damaged PNG entry", icon({{1, 1, 32, std::string("\x89PNG\r\n\x1a\n", 8) + "garbage"}})},
    };
    for (const auto& [name, file] : cases) EXPECT_THROW(decode_ico(file), Error) << name;
}

}  // namespace
}  // namespace velkaro
