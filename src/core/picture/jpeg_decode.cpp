// JPEG pictures through libjpeg, decoded straight into the picture's pixels. libjpeg reports
// errors by calling back; our callback longjmps to the stage that started the call, and those
// stages hold no C++ objects that would need destroying.
#include "core/picture/jpeg_decode.h"

#include <csetjmp>
#include <cstdio>
#include <string>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "core/picture/picture_limits.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

/// No JPEG codes a grey 8 x 8 block in less than one bit, so 64 pixels per bit at the very most.
constexpr std::int64_t kMaxPixelsPerByte = 1024;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void on_error(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

/// Warnings that mean the picture data is cut short or damaged end the decoding; the rest
/// (unknown JFIF revision, stray bytes between markers, ...) leave the pixels sound.
void on_message(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    switch (cinfo->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_MUST_RESYNC:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_BOGUS_PROGRESSION:
            on_error(cinfo);
        default:
            break;
    }
}

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
};

/// Reads the header and chooses the output colours; false (with err.message) on error.
bool read_header(Decoder& d, const unsigned char* data, unsigned long size) {
    if (setjmp(d.err.jump)) return false;
    jpeg_mem_src(&d.cinfo, data, size);
    jpeg_read_header(&d.cinfo, TRUE);
    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    return true;
}

/// CMYK samples of one row to 0x00BBGGRR; Adobe files store the inks inverted.
void cmyk_row(const JSAMPLE* in, std::uint32_t* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4) {
        unsigned c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[x] = rgb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

/// Decodes every row into `pixels` (width x height, top row first); false on error.
bool read_pixels(Decoder& d, std::uint32_t* pixels) {
    if (setjmp(d.err.jump)) return false;
    jpeg_start_decompress(&d.cinfo);
    const JDIMENSION w = d.cinfo.output_width;
    const bool cmyk = d.cinfo.out_color_space == JCS_CMYK;
    JSAMPARRAY cmyk_buffer =
        cmyk ? (*d.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE, w * 4, 1)
             : nullptr;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        std::uint32_t* row = pixels + static_cast<std::size_t>(d.cinfo.output_scanline) * w;
        if (cmyk) {
            jpeg_read_scanlines(&d.cinfo, cmyk_buffer, 1);
            cmyk_row(cmyk_buffer[0], row, w, d.cinfo.saw_Adobe_marker);
        } else {
            JSAMPROW target = reinterpret_cast<JSAMPROW>(row);
            jpeg_read_scanlines(&d.cinfo, &target, 1);
        }
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

struct DecoderGuard {
    Decoder& d;
    ~DecoderGuard() { jpeg_destroy_decompress(&d.cinfo); }
};

}  // namespace

Bitmap decode_jpeg(std::string_view bytes, const SizeSeen& size_seen) {
    Decoder d{};
    d.cinfo.err = jpeg_std_error(&d.err.base);
    d.err.base.error_exit = on_error;
    d.err.base.emit_message = on_message;
    jpeg_create_decompress(&d.cinfo);
    DecoderGuard guard{d};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!read_header(d, data, bytes.size())) throw Error(std::string("JPEG: ") + d.err.message);
    const std::int64_t w = d.cinfo.image_width, h = d.cinfo.image_height;
    check_picture_size(w, h);
    check_data_holds(w * h, bytes.size(), kMaxPixelsPerByte);
    if (size_seen) size_seen(static_cast<int>(w), static_cast<int>(h));
    Bitmap out(static_cast<int>(w), static_cast<int>(h), kBlack);
    if (!read_pixels(d, out.pixels().data())) throw Error(std::string("JPEG: ") + d.err.message);
    for (std::uint32_t& p : out.pixels()) p &= 0x00FFFFFFu;  // drop the filler byte
    return out;
}

}  // namespace velkaro
