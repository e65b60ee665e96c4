// Tile relief: the bevel's pixels on the worked examples and on pictures too small for it.
#include "core/picture/tile.h"

#include <gtest/gtest.h>

#include <string>

namespace velkaro {
namespace {

/// The picture as rows of letters: L light, D dark, W white, ? anything else.
std::vector<std::string> letters(const Bitmap& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x) {
            const std::uint32_t c = b.pixel(x, y);
            row += c == kTileLight ? 'L' : c == kTileDark ? 'D' : c == kWhite ? 'W' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> tile(int w, int h, std::initializer_list<int> kinds) {
    Job job;
    job.picture.obraz = Bitmap(w, h);
    for (int jak : kinds) zamien_w_kafelek(job, jak);
    return letters(job.picture.obraz);
}

using Rows = std::vector<std::string>;

TEST(ZamienWKafelek, WorkedExamples) {
    EXPECT_EQ(tile(4, 4, {0}), (Rows{"LLLD", "LLDD", "LWDD", "WDDD"}));
    EXPECT_EQ(tile(6, 5, {0}), (Rows{"LLLLLD", "LLLLDD", "LLWWDD", "LWDDDD", "WDDDDD"}));
    EXPECT_EQ(tile(4, 4, {1}), (Rows{"DDDL", "DDLL", "DWLL", "WLLL"}));
}

TEST(ZamienWKafelek, PressedAfterRaisedRepaintsTheSamePixels) {
    EXPECT_EQ(tile(6, 5, {0, 1}), tile(6, 5, {1}));
}

TEST(ZamienWKafelek, OtherKindsDrawNothing) {
    EXPECT_EQ(tile(4, 4, {2, -1}), (Rows{"WWWW", "WWWW", "WWWW", "WWWW"}));
}

TEST(ZamienWKafelek, PicturesSmallerThanTheBevel) {
    EXPECT_EQ(tile(2, 2, {0}), (Rows{"DD", "DD"}));
    EXPECT_EQ(tile(1, 3, {0}), (Rows{"D", "D", "W"}));
    EXPECT_EQ(tile(3, 1, {0}), (Rows{"WDD"}));
    EXPECT_EQ(tile(1, 1, {0}), (Rows{"W"}));
    EXPECT_EQ(tile(3, 3, {0}), (Rows{"LLD", "LWD", "WDD"}));
    EXPECT_TRUE(tile(0, 0, {0}).empty());
}

}  // namespace
}  // namespace velkaro
