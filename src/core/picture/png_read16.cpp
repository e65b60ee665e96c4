// 16-bit PNG files through libpng's classic interface: the whole image read into one buffer of
// big-endian samples (interlaced files need all of it), then turned into pixels row by row.
#include "core/picture/png_read16.h"

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/io/big_memory.h"
#include "core/picture/png_direct.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

struct Reading {
    std::string_view bytes;
    std::size_t at = 0;
    char message[200] = "";
};

void read_bytes(png_structp png, png_bytep out, png_size_t size) {
    auto* r = static_cast<Reading*>(png_get_io_ptr(png));
    if (size > r->bytes.size() - r->at) png_error(png, "the PNG data ends too soon");
    std::memcpy(out, r->bytes.data() + r->at, size);
    r->at += size;
}

void on_error(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reading*>(png_get_error_ptr(png));
    std::strncpy(r->message, message, sizeof r->message - 1);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

/// The header's size and colour type after colour keys become alpha; false on an error.
/// Holds no object with a destructor, since libpng's errors jump back into it.
bool read_header(png_structp png, png_infop info, png_uint_32& w, png_uint_32& h, int& colour) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    w = png_get_image_width(png, info);
    h = png_get_image_height(png, info);
    colour = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) != 16 || (colour & PNG_COLOR_MASK_PALETTE))
        png_error(png, "not 16 bits");
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
        colour |= PNG_COLOR_MASK_ALPHA;
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

/// Reads every row into `rows`; false on an error.
bool read_rows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

}  // namespace

Bitmap decode_png16(std::string_view bytes, DeepSamples* deep) {
    Reading reading;
    reading.bytes = bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, on_error, on_warning);
    if (!png) throw std::bad_alloc();
    png_infop info = png_create_info_struct(png);
    struct Guard {
        png_structp& png;
        png_infop& info;
        ~Guard() { png_destroy_read_struct(&png, &info, nullptr); }
    } guard{png, info};
    if (!info) throw std::bad_alloc();
    png_set_read_fn(png, &reading, read_bytes);
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    auto fail = [&reading] {
        throw Error(reading.message[0] ? "PNG: " + std::string(reading.message)
                                       : std::string("the PNG data is damaged"));
    };
    png_uint_32 w = 0, h = 0;
    int colour = 0;
    if (!read_header(png, info, w, h, colour)) fail();
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    const std::size_t channels = colour == 0 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : 4;
    if (row_bytes != std::size_t{w} * channels * 2) fail();
    ZeroedArray<unsigned char> samples(row_bytes * h);
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = samples.data() + row_bytes * y;
    if (!read_rows(png, rows.data())) fail();

    Bitmap out(static_cast<int>(w), static_cast<int>(h));
    DeepSamples kept;
    if (deep)
        kept = DeepSamples(static_cast<int>(w), static_cast<int>(h), colour == 0 || colour == 4 ? 1 : 3);
    for (png_uint_32 y = 0; y < h; ++y)
        convert_png_row16(colour, rows[y], w, out.pixels().data() + std::size_t{y} * w,
                          deep ? kept.row(static_cast<int>(y)) : nullptr);
    if (deep) *deep = std::move(kept);
    return out;
}

}  // namespace velkaro
