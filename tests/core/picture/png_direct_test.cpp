// The direct PNG reader against libpng's simplified reader, which stays the reference for 8 bits
// and less, and against the linear reduction of the samples written for 16 bits: files of every
// colour type, depth, filter and gamma written by libpng, each decoded both ways.
#include "core/picture/png_direct.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/picture/alpha_blend.h"
#include "core/picture/png_decode.h"
#include "core/text/error.h"
#include "picture_test_util.h"

namespace velkaro {
namespace {

using test::be32;
using test::png_chunk;

/// What libpng's simplified reader makes of `bytes`, blended onto white: the reference.
std::optional<Bitmap> libpng_pixels(const std::string& bytes) {
    // The simplified API needs the struct zeroed and its version set before the begin call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // nullopt when libpng cannot read the header, which the damaged-file test takes to mean that
    // no reference exists.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    Bitmap out(static_cast<int>(image.width), static_cast<int>(image.height));
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 lets libpng work the stride out from the width, and the pixels are written
    // straight into the Bitmap's buffer.
    const bool ok = png_image_finish_read(&image, nullptr, out.pixels().data(), 0, nullptr);
    // Freed before `ok` is checked, so the image is released on failure as well.
    png_image_free(&image);
    if (!ok) return std::nullopt;
    // PNG_FORMAT_RGBA puts the bytes R, G, B, A in memory, so on a little-endian host red is the
    // low byte and alpha the top one.
    for (std::uint32_t& p : out.pixels()) {
        const unsigned a = p >> 24;
        p = a == 255 ? p & 0xFFFFFFu : blend_onto_white(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, a);
    }
    return out;
}

/// The pixels of 16-bit `rows` of `colour` as the linear rule makes them: every sample
/// round(v / 257), then alpha blended onto white.
Bitmap linear16(int width, int colour, const std::vector<std::vector<unsigned char>>& rows) {
    // n is the number of 16-bit samples per pixel for the colour type; palette types are not
    // expected here.
    Bitmap out(width, static_cast<int>(rows.size()));
    const int n = colour == PNG_COLOR_TYPE_GRAY         ? 1
                  : colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                  : colour == PNG_COLOR_TYPE_RGB        ? 3
                                                        : 4;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < width; ++x) {
            unsigned v[4];
            for (int k = 0; k < n; ++k) {
                const unsigned char* p = &rows[y][static_cast<std::size_t>(2 * (x * n + k))];
                // A big-endian sample divided by 257 and rounded: 65535 gives 255 and 32896 gives
                // exactly 128.
                v[k] = static_cast<unsigned>(std::lround((p[0] * 256 + p[1]) / 257.0));
            }
            // Grey types copy their one sample into all three channels; alpha is the second sample
            // for grey with alpha, the fourth for RGBA, and otherwise opaque.
            const bool grey = n <= 2;
            const unsigned r = v[0], g = grey ? v[0] : v[1], b = grey ? v[0] : v[2];
            const unsigned a = n == 2 ? v[1] : n == 4 ? v[3] : 255;
            out.set_pixel(x, y, a == 255 ? rgb(r, g, b) : blend_onto_white(r, g, b, a));
        }
    return out;
}

// The defaults are an odd 37 x 23 RGB picture at 8 bits with no filter, gamma or palette.
struct PngLayout {
    int width = 37, height = 23;
    int colour = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    int filter = PNG_FILTER_NONE;
    /// gAMA in units of 1/100000; 0 for none.
    int gamma = 0;
    bool srgb = false;
    /// cHRM: 0 none, 1 a valid one other than sRGB's, 2 sRGB's own.
    int chrm = 0;
    int palette = 0;  // entries
    int trns = 0;     // palette alpha entries
    bool interlace = false;
    /// Bytes of compressed data per IDAT chunk; small values split the data into many chunks.
    int idat_size = 8192;
};

// libpng's write callback: its io pointer is the std::string that write_png hands to
// png_set_write_fn, and each block of output is appended to it.
void append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

/// A PNG written by libpng from `rows` (filtered as `layout.filter` asks), or "" when libpng refuses.
std::string write_png(const PngLayout& layout, const std::vector<std::vector<unsigned char>>& rows) {
    std::string out;
    // With no error handlers given, libpng reports errors through png_jmpbuf, which is why the
    // setjmp below is needed.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> pointers;
    for (const auto& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
    // Any libpng error returns here, destroys both structs and gives "", which the tests reject
    // with ASSERT_FALSE(file.empty()).
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    png_set_write_fn(png, &out, append, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
                 layout.depth, layout.colour, layout.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A single filter flag makes every row use that filter, so each pass exercises that filter's
    // reconstruction.
    png_set_filter(png, 0, layout.filter);
    // The compression buffer size sets how much compressed data goes into each IDAT chunk, so
    // idat_size = 64 splits the data into many chunks.
    png_set_compression_buffer_size(png, static_cast<png_size_t>(layout.idat_size));
    if (layout.gamma) png_set_gAMA_fixed(png, info, layout.gamma);
    if (layout.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (layout.chrm == 1)
        png_set_cHRM_fixed(png, info, 31000, 33000, 60000, 35000, 30000, 55000, 14000, 9000);
    if (layout.chrm == 2)
        png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000);
    std::vector<png_color> entries;
    std::vector<png_byte> alpha;
    for (int i = 0; i < layout.palette; ++i)
        entries.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                           static_cast<png_byte>(i * 5)});
    // i x 97 mod 256 spreads the alpha values across the range, and entry 0 is fully transparent.
    for (int i = 0; i < layout.trns; ++i) alpha.push_back(static_cast<png_byte>(i * 97 % 256));
    if (layout.palette) png_set_PLTE(png, info, entries.data(), layout.palette);
    if (layout.trns) png_set_tRNS(png, info, alpha.data(), layout.trns, nullptr);
    // Every file carries a tEXt chunk, so every case also checks that the direct reader passes
    // over ancillary text.
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("ancillary chunks change nothing");
    png_set_text(png, info, &text, 1);
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Samples per pixel; palette and grey files have one.
int channels(int colour) {
    switch (colour) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            return 1;
    }
}

/// Rows of smooth ramps plus noise, so that every filter has something to predict; palette
/// indices stay below `layout.palette` unless `stray_index`.
std::vector<std::vector<unsigned char>> sample_rows(const PngLayout& layout, unsigned seed,
                                                    bool stray_index = false) {
    // The seed is the filter value, so each pass gets different rows and the same pass always gets
    // the same ones.
    std::mt19937 random(seed);
    // Bits per row rounded up to whole bytes: 37 x 3 x 8 = 888 bits is 111 bytes, and 37 x 1 x 1 =
    // 37 bits is 5 bytes.
    const std::size_t bytes =
        (static_cast<std::size_t>(layout.width) * channels(layout.colour) * layout.depth + 7) / 8;
    std::vector<std::vector<unsigned char>> rows(static_cast<std::size_t>(layout.height),
                                                 std::vector<unsigned char>(bytes));
    for (int y = 0; y < layout.height; ++y)
        for (std::size_t i = 0; i < bytes; ++i)
            rows[y][i] = static_cast<unsigned char>(y * 3 + i * 5 + random() % 16);
    // Palette rows are rebuilt index by index, because the random bytes above could hold indices
    // past the palette's end.
    if (layout.colour == PNG_COLOR_TYPE_PALETTE) {
        const int per_byte = 8 / layout.depth;
        for (int y = 0; y < layout.height; ++y)
            for (int x = 0; x < layout.width; ++x) {
                int index = static_cast<int>(random() % static_cast<unsigned>(layout.palette));
                // The one stray index equals the palette size, just one past the last entry.
                if (stray_index && x == layout.width / 2 && y == layout.height / 2) index = layout.palette;
                // Pixels pack from the high bits: at depth 2, x = 1 gives a shift of 8 - 2 x 2 =
                // 4.
                const int shift = 8 - layout.depth * (x % per_byte + 1);
                unsigned char& b = rows[y][static_cast<std::size_t>(x / per_byte)];
                // The first pixel of a byte clears it, dropping the ramp value written there
                // before.
                if (x % per_byte == 0) b = 0;
                b = static_cast<unsigned char>(b | index << shift);
            }
    }
    return rows;
}

struct Case {
    const char* name;
    PngLayout layout;
    /// Whether the direct reader takes the file; the others must be left to libpng.
    bool direct;
};

// gtest prints a parameter through this, so a failure shows the case's name instead of its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Default layout with the colour type and depth given, an optional gAMA in units of 1/100000 and
// an optional sRGB chunk.
PngLayout with(int colour, int depth, int gamma = 0, bool srgb = false) {
    PngLayout s;
    s.colour = colour;
    s.depth = depth;
    s.gamma = gamma;
    s.srgb = srgb;
    return s;
}

PngLayout palette(int depth, int entries, int trns) {
    PngLayout s = with(PNG_COLOR_TYPE_PALETTE, depth);
    s.palette = entries;
    s.trns = trns;
    return s;
}

// The entries marked false are the 8-bit files with a linear or 1.8 gamma and the interlaced
// files; the direct reader must decline them.
std::vector<Case> cases() {
    PngLayout chrm = with(PNG_COLOR_TYPE_RGB, 8, 45455);
    chrm.chrm = 1;
    PngLayout chrm16 = with(PNG_COLOR_TYPE_RGB, 16, 45455);
    chrm16.chrm = 1;
    PngLayout srgb_chrm16 = with(PNG_COLOR_TYPE_RGB, 16, 45455);
    srgb_chrm16.chrm = 2;
    PngLayout interlaced = with(PNG_COLOR_TYPE_RGB, 8);
    interlaced.interlace = true;
    PngLayout interlaced16 = with(PNG_COLOR_TYPE_GRAY, 16);
    interlaced16.interlace = true;
    PngLayout interlaced_rgba16 = with(PNG_COLOR_TYPE_RGB_ALPHA, 16, 45455);
    interlaced_rgba16.interlace = true;
    PngLayout split = with(PNG_COLOR_TYPE_RGB_ALPHA, 8);
    split.idat_size = 64;
    PngLayout wide = with(PNG_COLOR_TYPE_GRAY, 16, 45455);
    wide.width = 1;
    wide.height = 200;
    // One RGB pixel a row: each row of pixels ends exactly where the next row's data begins.
    PngLayout narrow_rgb = with(PNG_COLOR_TYPE_RGB, 8);
    narrow_rgb.width = 1;
    narrow_rgb.height = 200;
    return {
        {"grey1", with(PNG_COLOR_TYPE_GRAY, 1), true},
        {"grey2", with(PNG_COLOR_TYPE_GRAY, 2), true},
        {"grey4", with(PNG_COLOR_TYPE_GRAY, 4), true},
        {"grey8", with(PNG_COLOR_TYPE_GRAY, 8), true},
        {"grey16_srgb_gamma", with(PNG_COLOR_TYPE_GRAY, 16, 45455), true},
        {"grey16_srgb_chunk", with(PNG_COLOR_TYPE_GRAY, 16, 0, true), true},
        {"grey16_one_column", wide, true},
        {"grey16_no_gamma_is_linear", with(PNG_COLOR_TYPE_GRAY, 16), true},
        {"grey16_linear_gamma", with(PNG_COLOR_TYPE_GRAY, 16, 100000), true},
        {"grey16_gamma_44000", with(PNG_COLOR_TYPE_GRAY, 16, 44000), true},
        {"grey16_gamma_47000", with(PNG_COLOR_TYPE_GRAY, 16, 47000), true},
        {"grey_alpha8", with(PNG_COLOR_TYPE_GRAY_ALPHA, 8), true},
        {"grey_alpha16", with(PNG_COLOR_TYPE_GRAY_ALPHA, 16, 45455), true},
        {"rgb8", with(PNG_COLOR_TYPE_RGB, 8), true},
        {"rgb8_one_column", narrow_rgb, true},
        {"rgb8_gamma_44000", with(PNG_COLOR_TYPE_RGB, 8, 44000), true},
        {"rgb8_gamma_47000", with(PNG_COLOR_TYPE_RGB, 8, 47000), true},
        {"rgb8_gamma_and_srgb", with(PNG_COLOR_TYPE_RGB, 8, 45455, true), true},
        {"rgb8_odd_chromaticities", chrm, true},
        {"rgb8_linear_gamma", with(PNG_COLOR_TYPE_RGB, 8, 100000), false},
        {"rgb8_gamma_1_8", with(PNG_COLOR_TYPE_RGB, 8, 55556), false},
        {"rgb16", with(PNG_COLOR_TYPE_RGB, 16, 45455), true},
        {"rgb16_srgb_chromaticities", srgb_chrm16, true},
        {"rgb16_other_chromaticities", chrm16, true},
        {"rgba8", with(PNG_COLOR_TYPE_RGB_ALPHA, 8), true},
        {"rgba8_many_idat_chunks", split, true},
        {"rgba16", with(PNG_COLOR_TYPE_RGB_ALPHA, 16, 0, true), true},
        {"rgba16_no_gamma_is_linear", with(PNG_COLOR_TYPE_RGB_ALPHA, 16), true},
        {"grey_alpha16_no_gamma", with(PNG_COLOR_TYPE_GRAY_ALPHA, 16), true},
        {"palette1", palette(1, 2, 0), true},
        {"palette2_alpha", palette(2, 4, 3), true},
        {"palette4_short", palette(4, 11, 0), true},
        {"palette8_alpha", palette(8, 200, 150), true},
        {"interlaced", interlaced, false},
        {"interlaced_grey16", interlaced16, false},
        {"interlaced_rgba16", interlaced_rgba16, false},
    };
}

class PngDirect : public ::testing::TestWithParam<Case> {};

TEST_P(PngDirect, GivesTheReferencePixelsForEveryFilterOrLeavesTheFileToLibpng) {
    // For each of the five filters: write the file, build the reference, check the direct reader's
    // choice, then compare decode_png and, when it decoded, the direct reader.
    const Case& c = GetParam();
    for (int filter : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH}) {
        PngLayout layout = c.layout;
        layout.filter = filter;
        const auto rows = sample_rows(layout, static_cast<unsigned>(filter));
        const std::string file = write_png(layout, rows);
        ASSERT_FALSE(file.empty());
        const auto reference = layout.depth == 16 ? std::optional(linear16(layout.width, layout.colour, rows))
                                                  : libpng_pixels(file);
        ASSERT_TRUE(reference);
        const auto direct = decode_png_directly(file);
        // The direct reader's choice to take the file must match the case for every filter, not
        // only for the first.
        ASSERT_EQ(direct.has_value(), c.direct) << "filter " << filter;
        const Bitmap decoded = decode_png(file);  // whichever way it goes, the same pixels
        EXPECT_EQ(decoded.pixels(), reference->pixels()) << "filter " << filter;
        if (direct) {
            EXPECT_EQ(direct->pixels(), reference->pixels()) << "filter " << filter;
        }
    }
}

// The generator names each instantiated test after Case::name.
INSTANTIATE_TEST_SUITE_P(Files, PngDirect, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngDirect, ReducesEverySixteenBitGreyLinearlyWhateverTheGamma) {
    // Every 16-bit value appears once: v sits in row v / 256 at column v % 256, with two bytes per
    // sample.
    std::vector<std::vector<unsigned char>> rows(256, std::vector<unsigned char>(512));
    for (int v = 0; v < 65536; ++v) {
        rows[v / 256][2 * (v % 256)] = static_cast<unsigned char>(v >> 8);
        rows[v / 256][2 * (v % 256) + 1] = static_cast<unsigned char>(v & 0xFF);
    }
    for (PngLayout layout : {with(PNG_COLOR_TYPE_GRAY, 16, 45455), with(PNG_COLOR_TYPE_GRAY, 16),
                             with(PNG_COLOR_TYPE_GRAY, 16, 0, true)}) {
        layout.width = layout.height = 256;
        layout.filter = PNG_FILTER_PAETH;
        SCOPED_TRACE(layout.gamma);
        for (bool interlace : {false, true}) {
            layout.interlace = interlace;
            const Bitmap decoded = decode_png(write_png(layout, rows));
            for (int v = 0; v < 65536; ++v) {
                // The expected grey is round(v / 257) in each of the three channels, whether or
                // not the file is interlaced and whatever its gamma or sRGB chunk.
                const auto expected = static_cast<std::uint32_t>(std::lround(v / 257.0)) * 0x010101u;
                ASSERT_EQ(decoded.pixel(v % 256, v / 256), expected) << v << " interlaced " << interlace;
            }
        }
    }
}

/// `file` (one IDAT chunk) with its inflated image data changed by `change` and deflated again.
template <class Change>
std::string with_image_data(const std::string& file, Change change) {
    // A chunk starts 4 bytes before its type, with its length.
    const std::size_t at = file.find("IDAT") - 4;
    // Only the low two bytes of the four-byte length are read, so this works only on a single IDAT
    // chunk shorter than 65536 bytes.
    const auto length = static_cast<std::size_t>(static_cast<unsigned char>(file[at + 2])) << 8 |
                        static_cast<unsigned char>(file[at + 3]);
    // The inflated data is assumed to fit in 64 KiB.
    std::string raw(1 << 16, '\0');
    uLongf raw_size = raw.size();
    uncompress(reinterpret_cast<Bytef*>(raw.data()), &raw_size,
               reinterpret_cast<const Bytef*>(file.data() + at + 8), static_cast<uLong>(length));
    raw.resize(raw_size);
    change(raw);
    std::string packed(compressBound(static_cast<uLong>(raw.size())) + 16, '\0');
    uLongf packed_size = packed.size();
    compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(packed_size);
    // The old chunk takes 12 + length bytes (length, type, data and check sum), and all of them
    // are replaced by the new chunk.
    return file.substr(0, at) + png_chunk("IDAT", packed) + file.substr(at + 12 + length);
}

TEST(PngDirect, SixteenBitSamplesIgnoreChromaticitiesLibpngFindsWrong) {
    const PngLayout layout = with(PNG_COLOR_TYPE_GRAY, 16, 45455);
    const auto rows = sample_rows(layout, 2);
    const std::string grey16 = write_png(layout, rows);
    const std::size_t idat = grey16.find("IDAT") - 4;
    // A 32-byte cHRM made of one repeated byte, placed before the image data of a 16-bit grey
    // file.
    const std::string odd =
        grey16.substr(0, idat) + png_chunk("cHRM", std::string(32, '\x01')) + grey16.substr(idat);
    const auto direct = decode_png_directly(odd);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->pixels(), linear16(layout.width, layout.colour, rows).pixels());
}

// Each damaged file must be taken or declined by the direct reader as listed, the direct reader
// must agree with libpng whenever it decodes, and decode_png must match libpng or throw Error
// where libpng gives nothing.
TEST(PngDirect, LeavesDamagedFilesToLibpngAndNeverDisagreesWithIt) {
    const PngLayout layout = palette(8, 16, 0);
    const std::string good = write_png(layout, sample_rows(layout, 1));
    const std::size_t idat = good.find("IDAT") - 4;
    const std::size_t iend = good.find("IEND") - 4;
    std::string bad_sum = good;
    // Only the data byte changes, so the stored check sum no longer matches the chunk.
    bad_sum[idat + 9] ^= 1;  // a byte of compressed data, its check sum left as it was
    // A row of 8-bit palette data is its width in bytes plus one filter byte, 37 + 1 = 38, so
    // raw[row * 3] is the filter byte of the fourth row.
    const std::size_t row = static_cast<std::size_t>(layout.width) + 1;
    struct Damaged {
        const char* name;
        std::string file;
        bool direct;
    } damaged[] = {
        {"check sum", bad_sum, false},
        {"no IEND", good.substr(0, iend), false},
        {"chunks after IEND are not read", good + png_chunk("IDAT", "x"), true},
        {"index beyond the palette", write_png(layout, sample_rows(layout, 1, true)), false},
        {"unknown filter type", with_image_data(good, [&](std::string& raw) { raw[row * 3] = 7; }), false},
        {"image data too short", with_image_data(good, [](std::string& raw) { raw.pop_back(); }), false},
        {"image data too long", with_image_data(good, [](std::string& raw) { raw += "ab"; }), false},
        {"unknown critical chunk", good.substr(0, idat) + png_chunk("ZZZZ", "") + good.substr(idat), false},
        {"gamma after the palette", good.substr(0, idat) + png_chunk("gAMA", be32(45455)) + good.substr(idat),
         false},
    };
    for (const Damaged& d : damaged) {
        SCOPED_TRACE(d.name);
        const auto direct = decode_png_directly(d.file);
        EXPECT_EQ(direct.has_value(), d.direct);
        const auto reference = libpng_pixels(d.file);
        if (direct) {
            ASSERT_TRUE(reference);
            EXPECT_EQ(direct->pixels(), reference->pixels());
        }
        if (reference) {
            EXPECT_EQ(decode_png(d.file).pixels(), reference->pixels());
        } else {
            EXPECT_THROW(decode_png(d.file), Error);
        }
    }
}

// ru_maxrss is the process's peak resident size, which Linux reports in KiB; as a peak it can only
// grow.
long peak_rss_kib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

TEST(PngDirect, TakesNoMemoryForASizeItsDataCannotHold) {
    // 14000 x 14000 grey pixels, within the size limits, claimed with a few bytes of data: a
    // 784 MB picture if believed.
    const std::string file =
        std::string("\x89PNG\r\n\x1a\n", 8) +
        png_chunk("IHDR", be32(14000) + be32(14000) + std::string("\x08\x00\x00\x00\x00", 5)) +
        png_chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + png_chunk("IEND", "");
    const long before = peak_rss_kib();
    EXPECT_FALSE(decode_png_directly(file));
    // The peak may rise by less than 64 MiB, so the reader must decline without allocating
    // anything near the claimed size.
    EXPECT_LT(peak_rss_kib() - before, 64 * 1024);
}

}  // namespace
}  // namespace velkaro
