// Edge extraction: threshold, border and interior edges, the edge picture, debug pictures.
#include "core/paths/edges.h"

#include <gtest/gtest.h>

#include "core/io/file_io.h"
#include "core/io/output_file.h"
#include "core/picture/bmp.h"
#include "core/text/error.h"
#include "paths_fixture.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::FakeUi;
using test::fresh_folder;
using test::job_with;
using test::picture_from;

// Equal red, green and blue, so the threshold tests depend on one brightness value only.
std::uint32_t grey(int v) {
    return rgb(v, v, v);
}

// Runs edge extraction and returns the edge picture as text: '#' black, '.' white, '?' other.
std::vector<std::string> edges_of(Job& job, FakeUi& ui) {
    // After tracing, chain starts are painted blue, so a start pixel reads as '?' rather than '#'.
    krawedzie(job, ui);
    std::vector<std::string> rows;
    const Bitmap& b = job.picture.obraz;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x) {
            const std::uint32_t c = b.pixel(x, y);
            row += c == kBlack ? '#' : c == kWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// In these cases a black pixel stays an edge when it lies on the picture border or has a white
// neighbour; only black pixels whose eight neighbours are all black turn white, like the centre of
// the 3 x 3 area.
TEST(Edges, OutlinesAndBorders) {
    const struct {
        const char* name;
        std::vector<std::string> picture, edges;
    } cases[] = {
        {"an all-black picture keeps a one-pixel frame",
         {"#####", "#####", "#####", "#####"},
         {"#####", "#...#", "#...#", "#####"}},
        {"a 3 x 3 area keeps only its outline",
         {".....", ".###.", ".###.", ".###.", "....."},
         {".....", ".###.", ".#.#.", ".###.", "....."}},
        {"a line one pixel wide stays whole", {"......", ".####.", "......"}, {"......", ".####.", "......"}},
        {"a white picture has no edges", {"...", "..."}, {"...", "..."}},
    };
    for (const auto& c : cases) {
        // Each case gets its own fresh folder, so the debug picture read below always comes from
        // this case's run.
        Job job = job_with(picture_from(c.picture), fresh_folder());
        FakeUi ui;
        // Tracing paints chain starts blue afterwards: compare the debug copy of the edges.
        krawedzie(job, ui);
        const Bitmap end = read_bmp(read_file(katalog_tmp(job.folders) / "test3_end.bmp"));
        EXPECT_EQ(end, picture_from(c.edges)) << c.name;
    }
}

// Brightness 126 counts as black and 127 as white. BG= reports how many pixels fell below the
// threshold, here one and then none.
TEST(Edges, ThresholdAt127) {
    Bitmap b(3, 3, grey(200));
    b.set_pixel(1, 1, grey(126));
    Job job = job_with(b, fresh_folder());
    FakeUi ui;
    krawedzie(job, ui);
    EXPECT_EQ(ui.opis.front(), "Contours 3 x 3 BG=1");
    EXPECT_EQ(job.geometry.tabl_cnc.size(), 4u);  // first lift, travel, cut, lift

    // The same bitmap is reused with the centre raised to 127, so nothing else differs between the
    // two runs.
    b.set_pixel(1, 1, grey(127));
    Job white = job_with(b, fresh_folder());
    FakeUi ui2;
    krawedzie(white, ui2);
    EXPECT_EQ(ui2.opis.front(), "Contours 3 x 3 BG=0");
    // A picture with no dark pixel gives no toolpath at all, not even a lift.
    EXPECT_TRUE(white.geometry.tabl_cnc.empty());
}

TEST(Edges, DebugPicturesInTheProgramsTmpFolder) {
    const std::filesystem::path folder = fresh_folder();
    Job job = job_with(picture_from({"###", "###", "###", "..."}), folder);
    // Grey 100 is below the threshold, so test_bw.bmp shows it as black at (2, 3).
    job.picture.obraz.set_pixel(2, 3, grey(100));
    FakeUi ui;
    krawedzie(job, ui);
    const std::filesystem::path tmp = folder / "tmp";
    const std::uint32_t red = rgb(255, 0, 0), blue = rgb(0, 0, 255);
    Bitmap bw = picture_from({"###", "###", "###", "..#"});
    EXPECT_EQ(read_bmp(read_file(tmp / "test_bw.bmp")), bw);
    // In test1_red.bmp every black edge pixel is red and everything else is blue, white pixels
    // included. The only black pixel left blue is (1, 1), whose eight neighbours are all black.
    Bitmap marks(3, 4, blue);
    for (int x = 0; x < 3; ++x) marks.set_pixel(x, 0, red);
    marks.set_pixel(0, 1, red);
    marks.set_pixel(2, 1, red);
    marks.set_pixel(0, 2, red);
    marks.set_pixel(1, 2, red);  // touches the white below
    marks.set_pixel(2, 2, red);
    marks.set_pixel(2, 3, red);
    EXPECT_EQ(read_bmp(read_file(tmp / "test1_red.bmp")), marks);
    // Ten is the nine black pixels plus the grey one at (2, 3).
    EXPECT_EQ(ui.opis.front(), "Contours 3 x 4 BG=10");
}

TEST(Edges, EdgePictureAndTableAfterTracing) {
    Job job = job_with(picture_from({"....", ".##.", "....", "...."}), fresh_folder());
    FakeUi ui;
    // The two black pixels are one chain starting at (1, 1), which is painted blue; (2, 1) stays
    // black.
    EXPECT_EQ(edges_of(job, ui), (std::vector<std::string>{"....", ".?#.", "....", "...."}));
    EXPECT_EQ(job.picture.obraz.pixel(1, 1), rgb(0, 0, 255));  // the chain's start
    // kolor 0 marks an edge pixel. kolejnosc is the point's one-based place in tabl_cnc: lift,
    // travel, then the first cut third and the second fourth.
    EXPECT_EQ(job.relief.tabl_punktow.at(1, 1).kolor, 0);
    EXPECT_EQ(job.relief.tabl_punktow.at(1, 1).kolejnosc, 3);
    EXPECT_EQ(job.relief.tabl_punktow.at(2, 1).kolejnosc, 4);
    // One header line, one running count per chain and a closing message.
    EXPECT_EQ(ui.opis, (std::vector<std::string>{"Contours 4 x 4 BG=2", "1 lines", "Finish. 1 lines"}));
}

TEST(Edges, UnwritableTmpFolderIsAnError) {
    const std::filesystem::path folder = fresh_folder();
    { OutputFile(folder / "tmp").commit(); }  // a file where the folder should be
    const Bitmap before = picture_from({"#.", ".#"});
    Job job = job_with(before, folder);
    FakeUi ui;
    // A plain file named tmp makes writing the debug pictures fail, which must surface as Error.
    EXPECT_THROW(krawedzie(job, ui), Error);
    // The failure leaves the loaded picture exactly as it was.
    EXPECT_EQ(job.picture.obraz, before);
}

// A default Bitmap is all white, as the kWhite check at (0, 0) shows.
TEST(Edges, NeighbourColour) {
    Bitmap b(3, 3);
    b.set_pixel(2, 2, kBlack);
    // (2, 2) is the diagonal neighbour of (1, 1), so diagonals count.
    EXPECT_TRUE(czy_sasiad_kolor(b, 1, 1, kBlack));
    EXPECT_FALSE(czy_sasiad_kolor(b, 2, 2, kBlack));  // the pixel itself does not count
    // (0, 0) is two pixels away from (2, 2), so it is not a neighbour.
    EXPECT_FALSE(czy_sasiad_kolor(b, 0, 0, kBlack));
    EXPECT_TRUE(czy_sasiad_kolor(b, 0, 0, kWhite));
}

}  // namespace
}  // namespace velkaro
