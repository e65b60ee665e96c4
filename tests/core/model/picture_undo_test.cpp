// Undo steps: restoring edits and strokes exactly, and the limits on their number and pixels.
#include "core/model/picture_undo.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// Gives each pixel its own index y·w + x, so any pixel restored to the wrong place changes the
// comparison; in an 8 x 6 picture pixel (3, 2) holds 19.
Bitmap numbered(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.set_pixel(x, y, static_cast<std::uint32_t>(y * w + x));
    return b;
}

TEST(PictureUndo, AChainOfEditsAndStrokesComesBackInReverse) {
    PictureUndo undo;
    Bitmap picture = numbered(8, 6);
    std::int32_t maxx = 8, maxy = 6;
    const Bitmap original = picture;

    // A whole-picture step taken before a filter; the flag passed here comes back as refill_table
    // when the step is undone, which is false here and true for the resizing edit below.
    undo.before_edit(picture, maxx, maxy, false);
    for (auto& p : picture.pixels()) p = kWhite - p;
    const Bitmap after_filter = picture;
    // The stroke's rectangle runs past the 8 x 6 picture, yet undoing it must give back
    // after_filter exactly, so only the part inside the picture is kept.
    undo.before_stroke(picture, 6, 4, 9, 7);  // reaches past the right and bottom edges
    for (int y = 4; y < 6; ++y)
        for (int x = 6; x < 8; ++x) picture.set_pixel(x, y, kBlack);
    undo.before_edit(picture, maxx, maxy, true);
    picture = Bitmap(3, 3);  // an edit that changed the size
    maxx = maxy = 3;

    EXPECT_EQ(undo.size(), 3u);
    // Undoing the resizing edit also puts back the bounds 8 x 6 through maxx and maxy.
    PictureUndo::Restored r = undo.undo(picture, maxx, maxy);
    EXPECT_TRUE(r.done);
    EXPECT_TRUE(r.refill_table);
    EXPECT_EQ(maxx, 8);
    EXPECT_EQ(maxy, 6);
    r = undo.undo(picture, maxx, maxy);
    EXPECT_FALSE(r.refill_table);
    EXPECT_EQ(picture, after_filter);
    undo.undo(picture, maxx, maxy);
    EXPECT_EQ(picture, original);
    // With no steps left, undo reports done as false and leaves the picture as it is.
    EXPECT_FALSE(undo.undo(picture, maxx, maxy).done);
    EXPECT_EQ(picture, original);
}

TEST(PictureUndo, KeepsTenStepsAndFourPicturesWorth) {
    const Bitmap picture = numbered(10, 10);
    struct Case {
        int filters, strokes;
        std::size_t kept;
    };
    // Filters keep a whole picture each and stop at four: 6 filters keep 4. Strokes alone stop at
    // ten steps: 12 keep 10, and 1 filter with 5 strokes keeps all 6. Four filters and a 2 x 2
    // stroke keep only 4, so the stroke's pixels count against the four pictures as well.
    const Case cases[] = {
        {3, 0, 3}, {4, 0, 4}, {6, 0, 4}, {0, 12, 10}, {1, 5, 6}, {4, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.filters) + " filters, " + std::to_string(c.strokes) + " strokes");
        PictureUndo undo;
        for (int i = 0; i < c.filters; ++i) undo.before_edit(picture, 10, 10, false);
        for (int i = 0; i < c.strokes; ++i) undo.before_stroke(picture, 0, 0, 2, 2);
        EXPECT_EQ(undo.size(), c.kept);
    }
}

TEST(PictureUndo, NothingIsKeptForAnEmptyPictureOrAStrokeOutsideIt) {
    PictureUndo undo;
    undo.before_edit(Bitmap(), 0, 0, false);
    undo.before_stroke(numbered(4, 4), 10, 10, 12, 12);
    undo.before_stroke(numbered(4, 4), -5, -5, -1, -1);
    EXPECT_TRUE(undo.empty());
    // A one-pixel stroke inside the picture adds a step, and drop_last takes it away again.
    undo.before_stroke(numbered(4, 4), 1, 1, 1, 1);
    undo.drop_last();
    EXPECT_TRUE(undo.empty());
}

}  // namespace
}  // namespace velkaro
