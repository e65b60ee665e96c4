// Every decoder on small fixtures, against ImageMagick as an independent decoder; the choice of
// decoder by extension; damaged files of every kind.
#include "core/picture/picture_decode.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/io/file_io.h"
#include "picture_test_util.h"

namespace velkaro {
namespace {

using test::picture_fixture;

struct Fixture {
    const char* file;
    /// Largest channel difference allowed: JPEG decoders may differ slightly, and libtiff hands
    /// over colours already multiplied by alpha and rounded, before we blend them onto white.
    int tolerance;
};

class DecodeMatchesImageMagick : public ::testing::TestWithParam<Fixture> {};

TEST_P(DecodeMatchesImageMagick, SamePixels) {
    const auto path = picture_fixture(GetParam().file);
    const bool bmp = picture_kind(path) == PictureKind::bmp;  // BMP alpha is dropped, not blended
    const auto expected = test::imagemagick_pixels(path, bmp);
    if (!expected) GTEST_SKIP() << "ImageMagick's convert is not available";
    const Bitmap got = decode_picture(read_file(path), picture_kind(path));
    ASSERT_EQ(got.width(), expected->width());
    ASSERT_EQ(got.height(), expected->height());
    EXPECT_LE(test::max_channel_difference(got, *expected), GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DecodeMatchesImageMagick,
    ::testing::Values(Fixture{"bmp1.bmp", 0}, Fixture{"bmp4.bmp", 0}, Fixture{"bmp8.bmp", 0},
                      Fixture{"bmp8_rle.bmp", 0}, Fixture{"bmp16_555.bmp", 0}, Fixture{"bmp16_565.bmp", 0},
                      Fixture{"bmp24.bmp", 0}, Fixture{"bmp32_v5.bmp", 0}, Fixture{"bmp_os2.bmp", 0},
                      Fixture{"png_rgb.png", 0}, Fixture{"png_rgba.png", 0}, Fixture{"png_pal.png", 0},
                      Fixture{"png_pal_trns.png", 0}, Fixture{"png_grey.png", 0}, Fixture{"png_grey1.png", 0},
                      Fixture{"png_greya.png", 0}, Fixture{"png_rgb16.png", 0}, Fixture{"png_rgba16.png", 0},
                      Fixture{"png_interlaced.png", 0}, Fixture{"jpg_rgb.jpg", 1}, Fixture{"jpg_grey.jpg", 1},
                      Fixture{"jpg_cmyk.jpg", 1}, Fixture{"jpg_progressive.jpg", 1},
                      Fixture{"tif_rgb.tif", 0}, Fixture{"tif_rgb_lzw.tif", 0}, Fixture{"tif_rgba.tif", 1},
                      Fixture{"tif_grey.tif", 0}, Fixture{"tif_pal.tif", 0}, Fixture{"tif_1bit.tif", 0},
                      Fixture{"tif_blank_g4.tif", 0}, Fixture{"tif_rgb16.tif", 0},
                      Fixture{"tif_2pages.tif", 0}, Fixture{"ico_two.ico", 0}, Fixture{"ico_alpha.ico", 0}),
    [](const auto& info) {
        std::string name = info.param.file;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

TEST(PictureKind, ChosenByLowerCasedExtension) {
    const std::pair<const char*, PictureKind> cases[] = {
        {"CAT.JPG", PictureKind::jpg},         {"a.b/c.Png", PictureKind::png},
        {"x.tif", PictureKind::tif},           {"x.TIFF", PictureKind::tif},
        {"i.ico", PictureKind::ico},           {"m.wmf", PictureKind::wmf},
        {"p.bmp", PictureKind::bmp},           {"a.jpeg", PictureKind::unknown},
        {"a.gif", PictureKind::unknown},       {"a.emf", PictureKind::unknown},
        {"noextension", PictureKind::unknown}, {"a.bmp.txt", PictureKind::unknown},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(picture_kind(name), kind) << name;
}

TEST(DecodePicture, UnknownKindNamesTheSupportedKinds) {
    try {
        decode_picture("GIF89a", PictureKind::unknown);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(".bmp, .jpg, .png, .tif, .tiff, .wmf and .ico"),
                  std::string::npos);
    }
}

/// Every fixture cut short, emptied, or given to the wrong decoder is an error, never a crash.
TEST(DecodePicture, DamagedFilesAreErrors) {
    const char* files[] = {"bmp24.bmp",          "bmp8_rle.bmp",    "png_rgb.png",
                           "png_interlaced.png", "jpg_rgb.jpg",     "jpg_progressive.jpg",
                           "tif_rgb.tif",        "tif_rgb_lzw.tif", "ico_two.ico"};
    for (const char* file : files) {
        const auto path = picture_fixture(file);
        const std::string bytes = read_file(path);
        const PictureKind kind = picture_kind(path);
        SCOPED_TRACE(file);
        EXPECT_THROW(decode_picture("", kind), Error);
        EXPECT_THROW(decode_picture(std::string_view(bytes).substr(0, bytes.size() / 2), kind), Error);
        EXPECT_THROW(decode_picture(std::string_view(bytes).substr(0, 20), kind), Error);
        for (PictureKind other : {PictureKind::bmp, PictureKind::jpg, PictureKind::png, PictureKind::tif,
                                  PictureKind::ico, PictureKind::wmf}) {
            if (other != kind) {
                EXPECT_THROW(decode_picture(bytes, other), Error);
            }
        }
    }
}

}  // namespace
}  // namespace velkaro
