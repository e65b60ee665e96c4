// Every decoder on small fixtures, against ImageMagick as an independent decoder; the choice of
// decoder by extension; damaged files of every kind.
#include "core/picture/picture_decode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "core/io/file_io.h"
#include "core/text/error.h"
#include "picture_test_util.h"

namespace velkaro {
namespace {

using test::be32;
using test::picture_fixture;
using test::png_chunk;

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
                      Fixture{"tif_2pages.tif", 0}, Fixture{"ico_two.ico", 0}, Fixture{"ico_alpha.ico", 0},
                      Fixture{"gif_pal.gif", 0}, Fixture{"gif_anim_trns.gif", 0}),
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
        {"p.bmp", PictureKind::bmp},           {"a.jpeg", PictureKind::jpg},
        {"a.JPE", PictureKind::jpg},           {"a.jfif", PictureKind::jpg},
        {"a.gif", PictureKind::gif},           {"a.emf", PictureKind::unknown},
        {"noextension", PictureKind::unknown}, {"a.bmp.txt", PictureKind::unknown},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(picture_kind(name), kind) << name;
}

TEST(DecodePicture, UnknownKindNamesTheSupportedKinds) {
    try {
        decode_picture("GIF89a", PictureKind::unknown);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(
                      ".bmp, .jpg, .jpeg, .jpe, .jfif, .png, .tif, .tiff, .gif, .wmf and .ico"),
                  std::string::npos);
    }
}

/// A PNG claiming `w` x `h` 8-bit RGB pixels with a few bytes of picture data.
std::string png_header(std::uint32_t w, std::uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           png_chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x02\x00\x00\x00", 5)) +
           png_chunk("IDAT", std::string(16, '\0')) + png_chunk("IEND", "");
}

/// A little-endian TIFF of one uncompressed grey strip claiming `w` x `h` pixels.
std::string tiff_header(std::uint32_t w, std::uint32_t h) {
    using test::le16;
    using test::le32;
    auto entry = [](std::uint32_t tag, std::uint32_t type, std::uint32_t value) {
        return le16(tag) + le16(type) + le32(1) + (type == 3 ? le16(value) + le16(0) : le32(value));
    };
    std::string ifd = le16(8) + entry(256, 4, w) + entry(257, 4, h) + entry(258, 3, 8) + entry(259, 3, 1) +
                      entry(262, 3, 1) + entry(273, 4, 200) + entry(278, 4, h) + entry(279, 4, w * h) +
                      le32(0);
    std::string file = "II*" + std::string(1, '\0') + le32(8) + ifd;
    file.resize(1024, '\0');
    return file;
}

/// A JPEG fixture whose frame header claims `w` x `h` pixels.
std::string jpeg_claiming(std::uint16_t w, std::uint16_t h) {
    std::string bytes = read_file(picture_fixture("jpg_rgb.jpg"));
    const std::size_t sof = bytes.find("\xFF\xC0");
    bytes[sof + 5] = static_cast<char>(h >> 8);
    bytes[sof + 6] = static_cast<char>(h & 0xFF);
    bytes[sof + 7] = static_cast<char>(w >> 8);
    bytes[sof + 8] = static_cast<char>(w & 0xFF);
    return bytes;
}

// The first frame of an interlaced two-frame GIF whose transparent colour is black: transparent
// pixels are white, the black square and the orange corner stay, the blue second frame is unused.
TEST(DecodeGif, FirstFrameInRowOrderWithTransparentAsWhite) {
    const Bitmap b = decode_picture(read_file(picture_fixture("gif_anim_trns.gif")), PictureKind::gif);
    ASSERT_EQ(b.width(), 10);
    ASSERT_EQ(b.height(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool square = x >= 2 && x <= 6 && y >= 2 && y <= 5;
            const std::uint32_t expected = square ? kBlack : (x == 9 && y == 7) ? rgb(255, 128, 0) : kWhite;
            EXPECT_EQ(b.pixel(x, y), expected) << x << "," << y;
        }
}

/// A GIF screen descriptor of `w` x `h` with no colour table, then the end.
std::string gif_claiming(std::uint16_t w, std::uint16_t h) {
    return "GIF89a" + test::le16(w) + test::le16(h) + std::string(3, '\0') + ";";
}

/// Headers that claim more pixels than the file could hold are refused before anything is allocated.
/// The samples every 16-bit reader is checked on: both ends, the halves around 128 and 256, mid-scale.
constexpr std::uint16_t kSamples16[] = {0, 1, 128, 129, 255, 256, 32767, 65535};

std::string be16(std::uint32_t v) {
    return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}

std::string deflated(const std::string& raw) {
    std::string packed(compressBound(static_cast<uLong>(raw.size())), '\0');
    uLongf size = packed.size();
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    return packed;
}

/// A one-row PNG of kSamples16 as 16-bit grey (`colour` 0) or RGB (2, each sample in all three
/// channels), with the extra chunks `chunks` before the image data, interlaced on request.
std::string png16_of_samples(int colour, const std::string& chunks, bool interlaced) {
    const int n = colour == 0 ? 1 : 3;
    auto pixels = [&](std::initializer_list<int> columns) {
        std::string row(1, '\0');  // filter type none
        for (int x : columns)
            for (int k = 0; k < n; ++k) row += be16(kSamples16[x]);
        return row;
    };
    // Adam7 passes of an 8 x 1 picture: columns 0; 4; 2, 6; the odd ones. The others are empty.
    const std::string raw = interlaced ? pixels({0}) + pixels({4}) + pixels({2, 6}) + pixels({1, 3, 5, 7})
                                       : pixels({0, 1, 2, 3, 4, 5, 6, 7});
    const std::string header = be32(8) + be32(1) + std::string(1, '\x10') +
                               std::string(1, static_cast<char>(colour)) + std::string("\0\0", 2) +
                               std::string(1, interlaced ? '\x01' : '\0');
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) + chunks +
           png_chunk("IDAT", deflated(raw)) + png_chunk("IEND", "");
}

/// A one-row TIFF of kSamples16, uncompressed in one strip, as 16-bit grey (1 sample a pixel)
/// or RGB (3), little-endian or big-endian.
std::string tiff16_of_samples(int samples, bool big_endian) {
    auto u16 = [&](std::uint32_t v) { return big_endian ? be16(v) : test::le16(v); };
    auto u32 = [&](std::uint32_t v) { return big_endian ? be32(v) : test::le32(v); };
    auto entry = [&](std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value) {
        return u16(tag) + u16(type) + u32(count) +
               (type == 3 && count == 1 ? u16(value) + u16(0) : u32(value));
    };
    std::string data;
    for (std::uint16_t v : kSamples16)
        for (int k = 0; k < samples; ++k) data += u16(v);
    const std::uint32_t entries = 9, ifd_at = 8, bits_at = ifd_at + 2 + 12 * entries + 4,
                        data_at = bits_at + 8;
    std::string file = (big_endian ? std::string("MM\0*", 4) : std::string("II*\0", 4)) + u32(ifd_at);
    file += u16(entries) + entry(256, 4, 1, 8) + entry(257, 4, 1, 1) +
            (samples == 1 ? entry(258, 3, 1, 16) : entry(258, 3, 3, bits_at)) + entry(259, 3, 1, 1) +
            entry(262, 3, 1, samples == 1 ? 1 : 2) + entry(273, 4, 1, data_at) + entry(277, 3, 1, samples) +
            entry(278, 4, 1, 1) + entry(279, 4, 1, static_cast<std::uint32_t>(data.size())) + u32(0);
    file += u16(16) + u16(16) + u16(16) + u16(0);
    return file + data;
}

TEST(DecodePicture, SixteenBitSamplesAreReducedByOneRuleInEveryFile) {
    const std::string gamma = png_chunk("gAMA", be32(45455));
    const std::string srgb = png_chunk("sRGB", std::string(1, '\0'));
    struct File {
        const char* name;
        std::string bytes;
        PictureKind kind;
    } files[] = {
        {"PNG grey, no chunk", png16_of_samples(0, "", false), PictureKind::png},
        {"PNG grey, gAMA", png16_of_samples(0, gamma, false), PictureKind::png},
        {"PNG grey, sRGB", png16_of_samples(0, srgb, false), PictureKind::png},
        {"PNG RGB, no chunk", png16_of_samples(2, "", false), PictureKind::png},
        {"PNG RGB, gAMA and sRGB", png16_of_samples(2, gamma + srgb, false), PictureKind::png},
        {"PNG grey interlaced, no chunk", png16_of_samples(0, "", true), PictureKind::png},
        {"PNG RGB interlaced, gAMA", png16_of_samples(2, gamma, true), PictureKind::png},
        {"TIFF grey", tiff16_of_samples(1, false), PictureKind::tif},
        {"TIFF grey, big-endian", tiff16_of_samples(1, true), PictureKind::tif},
        {"TIFF RGB", tiff16_of_samples(3, false), PictureKind::tif},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        const Bitmap got = decode_picture(f.bytes, f.kind);
        ASSERT_EQ(got.width(), 8);
        ASSERT_EQ(got.height(), 1);
        for (int x = 0; x < 8; ++x) {
            const auto v = static_cast<std::uint32_t>(std::lround(kSamples16[x] / 257.0));
            EXPECT_EQ(got.pixel(x, 0), v * 0x010101u) << "sample " << kSamples16[x];
        }
    }
}

TEST(DecodePicture, LyingSizesAreRefused) {
    const struct {
        const char* name;
        std::string bytes;
        PictureKind kind;
        const char* message;
    } cases[] = {
        {"PNG 14000 x 14000", png_header(14000, 14000), PictureKind::png, "too short"},
        {"PNG 100000 x 100000", png_header(100000, 100000), PictureKind::png, "too large"},
        {"JPEG 14000 x 14000", jpeg_claiming(14000, 14000), PictureKind::jpg, "too short"},
        {"JPEG 60000 x 60000", jpeg_claiming(60000, 60000), PictureKind::jpg, "too large"},
        {"TIFF 14000 x 14000", tiff_header(14000, 14000), PictureKind::tif, "too short"},
        {"TIFF 100000 x 100000", tiff_header(100000, 100000), PictureKind::tif, "too large"},
        {"GIF 14000 x 14000", gif_claiming(14000, 14000), PictureKind::gif, "too short"},
        {"GIF 60000 x 60000", gif_claiming(60000, 60000), PictureKind::gif, "too large"},
        {"GIF without a frame", gif_claiming(2, 2), PictureKind::gif, "no picture"},
    };
    for (const auto& c : cases) {
        try {
            decode_picture(c.bytes, c.kind);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

/// Every fixture cut short, emptied, or given to the wrong decoder is an error, never a crash.
TEST(DecodePicture, DamagedFilesAreErrors) {
    const char* files[] = {"bmp24.bmp",   "bmp8_rle.bmp",        "png_rgb.png",      "png_interlaced.png",
                           "jpg_rgb.jpg", "jpg_progressive.jpg", "tif_rgb.tif",      "tif_rgb_lzw.tif",
                           "ico_two.ico", "gif_pal.gif",         "gif_anim_trns.gif"};
    for (const char* file : files) {
        const auto path = picture_fixture(file);
        const std::string bytes = read_file(path);
        const PictureKind kind = picture_kind(path);
        SCOPED_TRACE(file);
        EXPECT_THROW(decode_picture("", kind), Error);
        EXPECT_THROW(decode_picture(std::string_view(bytes).substr(0, bytes.size() / 2), kind), Error);
        EXPECT_THROW(decode_picture(std::string_view(bytes).substr(0, 20), kind), Error);
        for (PictureKind other : {PictureKind::bmp, PictureKind::jpg, PictureKind::png, PictureKind::tif,
                                  PictureKind::ico, PictureKind::wmf, PictureKind::gif}) {
            if (other != kind) {
                EXPECT_THROW(decode_picture(bytes, other), Error);
            }
        }
    }
}

}  // namespace
}  // namespace velkaro
