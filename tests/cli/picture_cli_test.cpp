// velkaro-cli picture: edits applied in the order given, the BMP written, errors with exit 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/io/file_io.h"
#include "core/picture/bmp.h"
#include "core/picture/colour_removal.h"
#include "core/picture/picture_decode.h"
#include "core/picture/picture_test_util.h"
#include "core/picture/tile.h"
#include "core/picture/tone_filters.h"
#include "core/picture/wmf.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

class PictureCli : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name carries the process id, so test processes running at once do not share
        // files.
        dir_ = fs::temp_directory_path() / ("velkaro_picture_cli_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Runs `velkaro-cli picture` with `args`; returns the exit status.
    int run(const std::string& args) {
        // Standard error is discarded. Standard output goes to the terminal unless `args` adds its
        // own redirection, as SaysTheBitDepthItRead does.
        const std::string cmd = std::string("'") + VELKARO_CLI + "' picture " + args + " 2>/dev/null";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// The fixture picture as the core loads it.
    Job loaded(const std::string& fixture) {
        Job job;
        const fs::path path = test::picture_fixture(fixture);
        job.picture.obraz = decode_picture(read_file(path), picture_kind(path));
        job.picture.maxx = job.picture.obraz.width();
        job.picture.maxy = job.picture.obraz.height();
        return job;
    }

    fs::path dir_;
};

// A 16-bit grey PNG and an 8-bit RGB fixture; the shell redirection inside the arguments captures
// the line printed on standard output.
TEST_F(PictureCli, SaysTheBitDepthItRead) {
    std::ofstream(dir_ / "depth.png", std::ios::binary) << test::png16_grey(2, {0, 1000, 30000, 65535});
    const struct {
        fs::path picture;
        const char* said;
    } cases[] = {{dir_ / "depth.png", "bit depth 16\n"},
                 {test::picture_fixture("png_rgb.png"), "bit depth 8\n"}};
    for (const auto& c : cases) {
        const fs::path said = dir_ / "said.txt";
        ASSERT_EQ(run("'" + c.picture.string() + "' -o '" + (dir_ / "out.bmp").string() + "' > '" +
                      said.string() + "'"),
                  0);
        EXPECT_EQ(read_file(said), c.said) << c.picture;
    }
}

// -o may stand anywhere among the edits. The expectations below map --tile up and down to
// zamien_w_kafelek with 0 and 1, --remove-colour-all to mode 2 and --remove-colour to mode 1.
TEST_F(PictureCli, EditsRunInTheOrderGiven) {
    const std::string in = test::picture_fixture("png_rgb.png").string();
    const fs::path a = dir_ / "a.bmp", b = dir_ / "b.bmp";
    ASSERT_EQ(run("'" + in + "' -o '" + a.string() + "' --tile up --negate --remove-colour-all 55,55,55"), 0);
    ASSERT_EQ(run("'" + in + "' --negate -o '" + b.string() +
                  "' --tile up --bw 100 --tile down --remove-colour 50,50,50"),
              0);

    NullUiPort ui;
    Job first = loaded("png_rgb.png");
    zamien_w_kafelek(first, 0);
    negacja(first, ui);
    // The option's colour is stored in wybrkolor before the removal call.
    first.picture.wybrkolor = rgb(55, 55, 55);
    usun_wybrany_kolor(first, ui, 2);
    EXPECT_EQ(read_bmp(read_file(a)), first.picture.obraz);

    Job second = loaded("png_rgb.png");
    negacja(second, ui);
    zamien_w_kafelek(second, 0);
    szary2bw(second, ui, 100);
    zamien_w_kafelek(second, 1);
    second.picture.wybrkolor = rgb(50, 50, 50);
    usun_wybrany_kolor(second, ui, 1);
    EXPECT_EQ(read_bmp(read_file(b)), second.picture.obraz);
}

// The options should run in the order listed, matching the core calls below one for one.
TEST_F(PictureCli, EveryFilterOption) {
    const std::string in = test::picture_fixture("bmp24.bmp").string();
    const fs::path out = dir_ / "out.bmp";
    ASSERT_EQ(run("'" + in + "' -o '" + out.string() + "' --grey --sharpen --lone --keep-grey --remove-grey"),
              0);
    NullUiPort ui;
    Job job = loaded("bmp24.bmp");
    zamien_na_szary(job, ui);
    wyostrz(job, ui);
    usun_sam_pix(job, ui);
    usun_oprocz_szary(job, ui);
    usun_szary(job, ui);
    EXPECT_EQ(read_bmp(read_file(out)), job.picture.obraz);
}

// Each bad case must exit 1 and leave the earlier out.bmp byte-for-byte unchanged, even though
// --negate follows.
TEST_F(PictureCli, ErrorsExitOneAndKeepAnEarlierOutput) {
    const fs::path out = dir_ / "out.bmp";
    const std::string in = test::picture_fixture("png_rgb.png").string();
    const fs::path gif = dir_ / "x.gif";
    fs::copy_file(in, gif);
    ASSERT_EQ(run("'" + in + "' -o '" + out.string() + "'"), 0);
    const std::string before = read_file(out);
    for (const std::string& args :
         {"'" + gif.string() + "'", "'" + (dir_ / "missing.png").string() + "'", "'" + in + "' --bw 256",
          "'" + in + "' --tile sideways", "'" + in + "' --remove-colour 1,2",
          "'" + in + "' --remove-colour-all 1,2,300"}) {
        EXPECT_EQ(run(args + " -o '" + out.string() + "' --negate"), 1) << args;
        EXPECT_EQ(read_file(out), before) << args;
    }
}

TEST_F(PictureCli, MetafileIsDrawnAndACutOneRefused) {
    const std::string drawing = read_file(test::picture_fixture("ellipse.wmf"));
    const fs::path in = dir_ / "in.wmf", bad = dir_ / "bad.wmf";
    std::ofstream(in, std::ios::binary) << drawing;
    // The first 40 bytes of a real metafile: a drawing cut short.
    std::ofstream(bad, std::ios::binary) << drawing.substr(0, 40);
    ASSERT_EQ(run("'" + in.string() + "' -o '" + (dir_ / "out.bmp").string() + "'"), 0);
    // The CLI's BMP must equal the core's direct conversion of the same drawing.
    EXPECT_EQ(read_bmp(read_file(dir_ / "out.bmp")), convertwmf2bmp(drawing));
    EXPECT_NE(run("'" + bad.string() + "' -o '" + (dir_ / "bad.bmp").string() + "'"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "bad.bmp"));
}

}  // namespace
}  // namespace velkaro
