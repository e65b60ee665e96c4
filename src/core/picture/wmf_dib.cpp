// Bitmaps inside a metafile: libwmf hands over each device-independent bitmap's bytes, our BMP
// reader decodes them, and the drawing call back stretches the chosen part onto the picture.
#include <libwmf/defs.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/picture/bmp.h"
#include "core/picture/wmf_device.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

std::uint32_t le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24;
}

void put_le32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}

// The BMP file around a bitmap: a file header whose pixel offset skips the info header, the
// colour masks and the palette.
std::string bmp_file_of(const unsigned char* dib, std::size_t length) {
    const std::uint32_t header = le32(dib);
    std::uint64_t colours = 0, entry = 4, masks = 0;
    if (header == 12) {
        const unsigned bits = dib[10] | dib[11] << 8;
        colours = bits <= 8 ? 1u << bits : 0;
        entry = 3;
    } else if (header >= 40 && length >= 36) {
        const unsigned bits = dib[14] | dib[15] << 8;
        const std::uint32_t compression = le32(dib + 16), used = le32(dib + 32);
        colours = used != 0 ? used : bits <= 8 ? 1u << bits : 0;
        if (header == 40 && (compression == 3 || compression == 6)) masks = compression == 3 ? 12 : 16;
    }
    const std::uint64_t offset = std::min<std::uint64_t>(14 + header + masks + colours * entry, 0xFFFFFFFFu);
    std::string file = "BM";
    put_le32(file, static_cast<std::uint32_t>(std::min<std::uint64_t>(14 + length, 0xFFFFFFFFu)));
    put_le32(file, 0);
    put_le32(file, static_cast<std::uint32_t>(offset));
    file.append(reinterpret_cast<const char*>(dib), length);
    return file;
}

std::uint32_t combine(std::uint32_t src, std::uint32_t dst, std::uint32_t rop) {
    switch (rop) {
        case SRCAND:
            return src & dst;
        case SRCPAINT:
            return src | dst;
        case SRCINVERT:
            return (src ^ dst) & 0xFFFFFF;
        case NOTSRCCOPY:
            return ~src & 0xFFFFFF;
        default:
            return src;
    }
}

}  // namespace

// Decodes each bitmap once and keeps it in dev.bitmaps. libwmf holds only the raw pointer in
// bmp.data, which the free and draw call backs later match by address. It passes draws as false,
// so no clip saving is done around it.
void wmf_bmp_read(wmfAPI* api, wmfBMP_Read_t* read) {
    wmf_guarded(
        api,
        [&](WmfDevice& dev) {
            // Cleared first so that a skipped record or a thrown error leaves libwmf with no
            // bitmap to draw.
            read->bmp.data = nullptr;
            // A record without a bitmap of its own is skipped, like libwmf does.
            if (read->buffer == nullptr || read->length < 16 || le32(read->buffer) < 12) return;
            Bitmap decoded;
            try {
                // A decoding error is thrown again with context; wmf_guarded stores the text and
                // stops playback.
                decoded = read_bmp(bmp_file_of(read->buffer, static_cast<std::size_t>(read->length)));
            } catch (const Error& e) {
                throw Error(std::string("a bitmap inside the metafile cannot be read: ") + e.what());
            }
            // The sizes go into libwmf's 16-bit U16 fields, so anything wider would be cut short
            // there.
            if (decoded.width() > 0xFFFF || decoded.height() > 0xFFFF)
                throw Error("a bitmap inside the metafile is too large");
            // The device owns the bitmap; the pointer handed to libwmf stays valid until
            // wmf_bmp_free erases it.
            dev.bitmaps.push_back(std::make_unique<Bitmap>(std::move(decoded)));
            read->bmp.width = static_cast<U16>(dev.bitmaps.back()->width());
            read->bmp.height = static_cast<U16>(dev.bitmaps.back()->height());
            read->bmp.data = dev.bitmaps.back().get();
        },
        false);
}

// Runs without wmf_guarded, so bitmaps are freed even after a failure. A pointer that is not in
// the list erases nothing.
void wmf_bmp_free(wmfAPI* api, wmfBMP* bmp) {
    WmfDevice& dev = wmf_device(api);
    std::erase_if(dev.bitmaps, [bmp](const auto& b) { return b.get() == bmp->data; });
    bmp->data = nullptr;
}

void wmf_bmp_draw(wmfAPI* api, wmfBMP_Draw_t* draw) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        // A bitmap that was never decoded or has already been freed is not found, and nothing is
        // drawn.
        const auto found = std::find_if(dev.bitmaps.begin(), dev.bitmaps.end(),
                                        [&](const auto& b) { return b.get() == draw->bmp.data; });
        WmfAxis ax, ay;
        if (found == dev.bitmaps.end() || !wmf_mapping(api, draw->dc, ax, ay)) return;
        const Bitmap& src = **found;
        // Clamps the crop to the bitmap. For width 100, crop.x 90 and crop.w 20, the result is 100
        // - 90 = 10 columns. A crop.x past the width gives 0, and the record is skipped.
        const int cw = std::min<int>(draw->crop.w, src.width() - std::min<int>(draw->crop.x, src.width()));
        const int ch = std::min<int>(draw->crop.h, src.height() - std::min<int>(draw->crop.y, src.height()));
        if (cw <= 0 || ch <= 0) return;
        // Source rows count from the bitmap's bottom; the target runs from the destination's
        // corner along the metafile's own axes, so a turned axis shows the bitmap turned.
        const int top = src.height() - draw->crop.y - ch;
        // The destination's extent in device units is the crop size times libwmf's size per source
        // pixel. It takes the sign of the axis unit, so it runs the same way as the metafile's
        // axis.
        const double dx = cw * draw->pixel_width * (ax.unit < 0 ? -1 : 1);
        const double dy = ch * draw->pixel_height * (ay.unit < 0 ? -1 : 1);
        // Rounds to the nearest pixel. The clamp to ±1e9 keeps huge device coordinates within the
        // range of the int casts below.
        const auto round = [](double v) { return std::floor(std::clamp(v, -1e9, 1e9) + 0.5); };
        const double x0 = round(ax.pixel(draw->pt.x)), x1 = round(ax.pixel(draw->pt.x + dx));
        const double y0 = round(ay.pixel(draw->pt.y)), y1 = round(ay.pixel(draw->pt.y + dy));
        // A destination that rounds to no width or height draws nothing; this also keeps the
        // divisions below away from zero.
        if (x0 == x1 || y0 == y1) return;
        // x0 may be right of x1 when the axis is turned, so the span is ordered before it is
        // clipped to the picture.
        const int xa = static_cast<int>(std::clamp(std::min(x0, x1), 0.0, double(dev.picture.width())));
        const int xb = static_cast<int>(std::clamp(std::max(x0, x1), 0.0, double(dev.picture.width())));
        const int ya = static_cast<int>(std::clamp(std::min(y0, y1), 0.0, double(dev.picture.height())));
        const int yb = static_cast<int>(std::clamp(std::max(y0, y1), 0.0, double(dev.picture.height())));
        for (int y = ya; y < yb; ++y) {
            // Maps the pixel's centre back to a source row by its fraction of the way from y0 to
            // y1. For y0 = 10, y1 = 30 and ch = 10, row 15 gives 5.5 / 20 * 10 = 2.75, so crop row
            // 2. When y1 < y0 both signs flip, which reads the rows in reverse.
            const int sy = top + std::clamp(static_cast<int>((y + 0.5 - y0) / (y1 - y0) * ch), 0, ch - 1);
            for (int x = xa; x < xb; ++x) {
                const int sx =
                    draw->crop.x + std::clamp(static_cast<int>((x + 0.5 - x0) / (x1 - x0) * cw), 0, cw - 1);
                // Writes straight into the picture; any clip region is restored afterwards by
                // wmf_guarded's keeper.
                dev.picture.set_pixel(x, y, combine(src.pixel(sx, sy), dev.picture.pixel(x, y), draw->type));
            }
        }
    });
}

}  // namespace velkaro
