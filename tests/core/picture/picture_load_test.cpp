// The open command after its dialog: what a load sets, the converted tmp.bmp, failures that
// leave the previous picture intact, and the save command's name and file.
#include "core/picture/picture_load.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <tuple>
#include <vector>

#include "core/io/file_io.h"
#include "core/io/output_file.h"
#include "core/picture/bmp.h"
#include "core/picture/picture_decode.h"
#include "core/picture/png_encode.h"
#include "core/relief/load_picture.h"
#include "core/text/error.h"
#include "picture_test_util.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

// Writes `bytes` to `path` with the program's own OutputFile and its commit(); the tests use it to
// build hand-made or damaged inputs for the loader.
void write_bytes(const fs::path& path, const std::string& bytes) {
    OutputFile out(path);
    out.write(bytes);
    out.commit();
}

// Each test gets a fresh folder with a "program" subfolder, and job_.folders.katgl points there,
// so whatever the load writes there (the tmp folder, tmp.bmp, kyv.ini) lands inside the tree that
// TearDown removes.
class PictureLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time apart, and
        // remove_all clears anything left by an earlier run with the same id.
        dir_ = fs::temp_directory_path() / ("velkaro_picture_load_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "program");
        job_.folders.katgl = (dir_ / "program").string();
    }
    void TearDown() override {
        // A throw out of TearDown would skip the remove_all below, so an Error from a failed
        // background copy is swallowed here.
        try {
            wait_background_commits();  // no copy is still being finished in the removed folder
        } catch (const Error&) {
        }
        fs::remove_all(dir_);
    }

    /// A copy of fixture `name` in the test folder under `as`.
    fs::path copy(const std::string& name, const std::string& as) {
        const fs::path to = dir_ / as;
        // overwrite_existing lets a name be reused without copy_file failing on an existing file.
        fs::copy_file(test::picture_fixture(name), to, fs::copy_options::overwrite_existing);
        return to;
    }

    // dir_ is the per-process test folder, job_ is the state the loads fill, and ui_ records the
    // status lines (koms), descriptions (opis) and error messages that the checks read.
    fs::path dir_;
    Job job_;
    test::FakeUi ui_;
};

// A first successful BMP load: every field it sets, a relief table the size of the 7 x 5 picture
// whose cells carry its pixels, and no tmp.bmp for a BMP, although the tmp folder and kyv.ini are
// still made.
TEST_F(PictureLoad, BmpSetsSizesTextsAndTable) {
    const fs::path file = copy("bmp24.bmp", "cat.bmp");
    ASSERT_TRUE(wczytajbmp(job_, ui_, file));
    const PictureState& p = job_.picture;
    EXPECT_EQ(p.maxx, 7);
    EXPECT_EQ(p.maxy, 5);
    EXPECT_EQ(p.obraz, read_bmp(read_file(file)));
    EXPECT_EQ(p.naplbmp, file.string());
    EXPECT_EQ(job_.folders.katimport, dir_.string());
    EXPECT_EQ(p.ycoile, 4);  // trunc(1 / 0.2) in extended precision
    // The second pair is the size times the default coile, truncated: 7 x 0.2 = 1.4 gives 1, and 5
    // x 0.2 gives 1.
    EXPECT_EQ(ui_.last_kom(), file.string() + " x=7 y=5 x=1 y=1 Y step 4");
    ASSERT_FALSE(ui_.opis.empty());
    EXPECT_EQ(ui_.opis.back(), "File: cat.bmp [7 x 5 pix, 32 bit]");
    EXPECT_EQ(p.caption, "Velkaro 20141216 file:cat.bmp [7 x 5 pix, 32 bit]");
    EXPECT_EQ(p.view_width, 7);
    EXPECT_EQ(p.view_height, 5);
    EXPECT_TRUE(czy_wcztany_obr(job_));
    EXPECT_TRUE(ui_.preview_enabled);
    ASSERT_EQ(job_.relief.tabl_punktow.width(), 7);
    ASSERT_EQ(job_.relief.tabl_punktow.height(), 5);
    // The last cell (6, 4) is compared, so a table with swapped axes or cut short would fail here.
    EXPECT_EQ(static_cast<std::uint32_t>(job_.relief.tabl_punktow.at(6, 4).kolor), p.obraz.pixel(6, 4));
    EXPECT_TRUE(fs::is_directory(dir_ / "program" / "tmp"));
    // A BMP is used as it is, unlike the converted kinds in OtherKindsWriteTmpBmpAndIgnoreCase,
    // which leave a tmp.bmp.
    EXPECT_FALSE(fs::exists(dir_ / "program" / "tmp" / "tmp.bmp"));
    EXPECT_TRUE(fs::exists(dir_ / "program" / "kyv.ini"));
}

TEST_F(PictureLoad, StatusTextOfTheWorkedExample) {
    const fs::path file = dir_ / "big.bmp";
    write_bmp(Bitmap(640, 480), file);
    job_.params.coile = 0.1;
    job_.params.skoky = 0.2;
    load_picture(job_, ui_, file);
    // The numbers follow the same rule with the parameters set above: 640 x 0.1 = 64, 480 x 0.1 =
    // 48, and the Y step is 0.2 / 0.1 = 2.
    EXPECT_EQ(ui_.last_kom(), file.string() + " x=640 y=480 x=64 y=48 Y step 2");
    EXPECT_EQ(info_pict(job_), "[640 x 480 pix, 32 bit]");
}

// Each kind other than BMP, under upper- or mixed-case extensions, must give the same pixels as
// decode_picture and leave a tmp.bmp in program/tmp that holds those pixels.
TEST_F(PictureLoad, OtherKindsWriteTmpBmpAndIgnoreCase) {
    const std::pair<const char*, const char*> cases[] = {{"png_rgb.png", "PIC.PNG"},
                                                         {"jpg_rgb.jpg", "PIC.JPG"},
                                                         {"tif_rgb.tif", "pic.Tiff"},
                                                         {"ico_two.ico", "pic.ICO"}};
    for (const auto& [name, as] : cases) {
        SCOPED_TRACE(as);
        const fs::path file = copy(name, as);
        load_picture(job_, ui_, file);
        EXPECT_EQ(job_.picture.obraz, decode_picture(read_file(file), picture_kind(file)));
        wait_background_commits();  // the copy's sync and rename may still run
        EXPECT_EQ(read_bmp(read_file(dir_ / "program" / "tmp" / "tmp.bmp")), job_.picture.obraz);
        // Removing tmp.bmp between cases makes each case prove that its own copy was written,
        // rather than finding the one left by the case before.
        fs::remove(dir_ / "program" / "tmp" / "tmp.bmp");
    }
}

TEST_F(PictureLoad, LargeMetafileIsScaledDownAndSaysSo) {
    // A frame of 8200 x 10 units: the picture is drawn at 8192 x 10, and the note follows the sizes.
    const fs::path file = copy("wide.wmf", "wide.wmf");
    load_picture(job_, ui_, file);
    EXPECT_EQ(job_.picture.maxx, 8192);
    EXPECT_EQ(job_.picture.maxy, 10);
    ASSERT_GE(ui_.koms.size(), 2u);
    // The status text comes just before the note, and its second pair is 8192 x 0.2 = 1638.4,
    // giving 1638, and 10 x 0.2 = 2.
    EXPECT_EQ(ui_.koms[ui_.koms.size() - 2], file.string() + " x=8192 y=10 x=1638 y=2 Y step 4");
    EXPECT_EQ(ui_.koms.back(), "Metafile scaled down to 8192 x 10");
    EXPECT_EQ(job_.relief.tabl_punktow.width(), 8192);
}

// After a good 7 x 5 load, each bad file must fail with a message that names it and leave the
// picture, caption and table as they were.
TEST_F(PictureLoad, FailureLeavesThePreviousPicture) {
    load_picture(job_, ui_, copy("bmp24.bmp", "first.bmp"));
    // A full copy of the Job, compared field by field after each failure.
    const Job before = job_;
    // Sizes of the status and description logs, so the end can check that no failed load added a
    // line.
    const std::size_t koms = ui_.koms.size(), opis = ui_.opis.size();

    const std::string bmp = read_file(test::picture_fixture("bmp24.bmp"));
    const fs::path truncated = dir_ / "cut.bmp", huge = dir_ / "huge.bmp";
    // Dropping the last 10 bytes leaves a header that promises more pixel data than the file
    // holds.
    write_bytes(truncated, bmp.substr(0, bmp.size() - 10));
    // The header claims 100000 x 100000 pixels at 24 bits but carries only 1000 bytes of pixels.
    write_bytes(huge, test::bmp_file(test::info_header(100000, 100000, 24), "", std::string(1000, '\0')));
    // Runs of 255 pixels and a delta far past a 4 x 4 picture.
    const fs::path rle = dir_ / "rle.bmp";
    write_bytes(rle, test::bmp_file(test::info_header(4, 4, 8, 1), std::string(8, '\x7f'),
                                    std::string("\xff\x01\xff\x00\x00\x02\xf0\xf0\x00\x01", 10)));
    // A PNG cut in its pixel data passes the header, so the load has started to make a table
    // of its size ready before the decoder fails.
    const std::string png = encode_png(40, 30, std::vector<std::uint32_t>(1200, 0x123456));
    const fs::path cut_png = dir_ / "cut.png";
    write_bytes(cut_png, png.substr(0, png.size() - 20));
    // PNG bytes under .jpeg, .gif, no extension and .jpg, a file that does not exist, and the
    // hand-made BMPs above.
    const fs::path cases[] = {cut_png,
                              copy("png_rgb.png", "photo.jpeg"),
                              copy("png_rgb.png", "anim.gif"),
                              copy("png_rgb.png", "noextension"),
                              copy("png_rgb.png", "wrong.jpg"),
                              dir_ / "missing.png",
                              truncated,
                              huge,
                              rle};
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file.string());
        EXPECT_FALSE(wczytajbmp(job_, ui_, file));
        ASSERT_FALSE(ui_.messages.empty());
        // The whole path must appear in the message, so the user can tell which file failed.
        EXPECT_NE(ui_.messages.back().find(file.string()), std::string::npos) << ui_.messages.back();
        EXPECT_EQ(job_.picture.obraz, before.picture.obraz);
        // Still the width of first.bmp: a failed load must not resize the picture or the table.
        EXPECT_EQ(job_.picture.maxx, 7);
        EXPECT_EQ(job_.picture.caption, before.picture.caption);
        EXPECT_EQ(job_.relief.tabl_punktow.width(), 7);
        // the choice itself is remembered, as the dialog's steps before the load say
        EXPECT_EQ(job_.picture.naplbmp, file.string());
    }
    // No failed load may add a status line or a description.
    EXPECT_EQ(ui_.koms.size(), koms);
    EXPECT_EQ(ui_.opis.size(), opis);
}

// Only the extension is unknown here (the bytes are a valid PNG), and the Error must list every
// supported extension.
TEST_F(PictureLoad, UnknownKindNamesTheSupportedOnes) {
    try {
        wczytaj_plik_obrazka(copy("png_rgb.png", "x.emf"), job_.folders);
        // Reached only when no Error was thrown.
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(
                      ".bmp, .jpg, .jpeg, .jpe, .jfif, .png, .tif, .tiff, .gif, .wmf and .ico"),
                  std::string::npos);
    }
}

TEST_F(PictureLoad, JpegUnderEveryNameAndGifLoad) {
    // The .jpg decode is the reference that every other JPEG name is compared against.
    const Bitmap jpeg = wczytaj_plik_obrazka(copy("jpg_rgb.jpg", "a.jpg"), job_.folders);
    for (const char* name : {"b.jpeg", "c.JPE", "d.jfif"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(wczytajbmp(job_, ui_, copy("jpg_rgb.jpg", name)));
        EXPECT_EQ(job_.picture.obraz, jpeg);
    }
    ASSERT_TRUE(wczytajbmp(job_, ui_, copy("gif_pal.gif", "e.gif")));
    EXPECT_EQ(job_.picture.maxx, 9);
    // The GIF's palette colours must come through: red at (2, 2) and white at (0, 0).
    EXPECT_EQ(job_.picture.obraz.pixel(2, 2), rgb(255, 0, 0));
    EXPECT_EQ(job_.picture.obraz.pixel(0, 0), kWhite);
}

// A PNG's table is made ready while it decodes; it must come out as the table of the same
// picture loaded from a BMP, also where cells of the table before it carry over.
TEST_F(PictureLoad, TableMadeReadyWhileDecodingIsTheTableOfAnyOtherLoad) {
    // Pixel i gets i x 0x030507, so neighbouring pixels differ in every channel; for example i = 2
    // gives 0x060A0E.
    std::vector<std::uint32_t> colours(9 * 5);
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<std::uint32_t>(i * 0x030507);
    const fs::path png = dir_ / "p.png", bmp = dir_ / "p.bmp", before = dir_ / "before.bmp";
    write_bytes(png, encode_png(9, 5, colours));
    Bitmap picture(9, 5);
    picture.pixels() = colours;
    write_bmp(picture, bmp);
    // A 6 x 7 picture, so its 42 cells differ in shape from the 9 x 5 table that follows.
    write_bmp(Bitmap(6, 7, kBlack), before);
    // Flattens a table row by row into one tuple per cell, so that two tables compare in a single
    // EXPECT.
    const auto cells = [](const PixelTable& t) {
        std::vector<std::tuple<int, int, double, int, int>> out;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                const pktobr& c = t.at(x, y);
                out.emplace_back(c.kolor, c.jasnosc, c.glebokosc, c.kolejnosc, c.stan);
            }
        return out;
    };
    // With first_load the table starts empty; otherwise it starts as the 6 x 7 table whose stan
    // fields are set to x + y.
    for (const bool first_load : {true, false}) {
        SCOPED_TRACE(first_load ? "first load" : "after a 6 x 7 picture with marked cells");
        std::vector<std::tuple<int, int, double, int, int>> tables[2];
        // Case 0 loads the PNG and case 1 the BMP, each into its own Job, so the two tables share
        // no state.
        for (int i = 0; i < 2; ++i) {
            Job job;
            job.folders.katgl = job_.folders.katgl;
            if (!first_load) {
                load_picture(job, ui_, before);
                for (int y = 0; y < 7; ++y)
                    for (int x = 0; x < 6; ++x)
                        job.relief.tabl_punktow.at(x, y).stan = static_cast<std::uint8_t>(x + y);
            }
            load_picture(job, ui_, i == 0 ? png : bmp);
            ASSERT_EQ(job.picture.obraz, picture);
            tables[i] = cells(job.relief.tabl_punktow);
        }
        // 9 x 5 = 45 cells: the table took the new size instead of keeping any of the 42 cells
        // before it.
        EXPECT_EQ(tables[0].size(), 45u);
        EXPECT_EQ(tables[0], tables[1]);
    }
}

TEST_F(PictureLoad, SaveProposesNameAndWritesEditedPixels) {
    // With no picture loaded the proposal is plain "n.bmp"; after a load, "n.bmp" is appended to
    // the full path, so ".../a.bmp" becomes ".../a.bmpn.bmp".
    EXPECT_EQ(proponowana_nazwa_bmp(job_), "n.bmp");
    const fs::path file = copy("bmp24.bmp", "a.bmp");
    ASSERT_TRUE(wczytajbmp(job_, ui_, file));
    EXPECT_EQ(proponowana_nazwa_bmp(job_), file.string() + "n.bmp");
    // One changed pixel shows that the save writes the edited pixels, not a copy of the loaded
    // file.
    job_.picture.obraz.set_pixel(0, 0, rgb(1, 2, 3));
    zapisz_bmp(job_, proponowana_nazwa_bmp(job_));
    EXPECT_EQ(read_bmp(read_file(proponowana_nazwa_bmp(job_))), job_.picture.obraz);
}

}  // namespace
}  // namespace velkaro
