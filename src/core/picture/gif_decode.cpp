// GIF pictures through giflib's record-level reader: records are read only up to the first
// frame, which is decoded one row at a time straight into the picture.
#include "core/picture/gif_decode.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/io/late_library.h"
#include "core/picture/picture_limits.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

/// The functions of giflib this decoder calls; the library is opened on first use.
struct Gif {
    // Each member has the type of the giflib function of the same name and is filled in by
    // giflib().
    decltype(&::DGifOpen) DGifOpen;
    decltype(&::DGifCloseFile) DGifCloseFile;
    decltype(&::DGifGetRecordType) DGifGetRecordType;
    decltype(&::DGifGetImageDesc) DGifGetImageDesc;
    decltype(&::DGifGetExtension) DGifGetExtension;
    decltype(&::DGifGetExtensionNext) DGifGetExtensionNext;
    decltype(&::DGifExtensionToGCB) DGifExtensionToGCB;
    decltype(&::DGifGetLine) DGifGetLine;
    decltype(&::GifErrorString) GifErrorString;
};

const Gif& giflib() {
    // Function-local statics open the library and look up the functions on the first call only;
    // later calls reuse them.
    static LateLibrary library(VELKARO_GIF_SONAME);
    static const Gif functions{VELKARO_LATE_FUNCTION(library, DGifOpen),
                               VELKARO_LATE_FUNCTION(library, DGifCloseFile),
                               VELKARO_LATE_FUNCTION(library, DGifGetRecordType),
                               VELKARO_LATE_FUNCTION(library, DGifGetImageDesc),
                               VELKARO_LATE_FUNCTION(library, DGifGetExtension),
                               VELKARO_LATE_FUNCTION(library, DGifGetExtensionNext),
                               VELKARO_LATE_FUNCTION(library, DGifExtensionToGCB),
                               VELKARO_LATE_FUNCTION(library, DGifGetLine),
                               VELKARO_LATE_FUNCTION(library, GifErrorString)};
    return functions;
}

/// Every LZW code is at least 3 bits wide and stands for at most 4096 pixels.
constexpr std::int64_t kLzwMaxRatio = 4096 * 8 / 3 + 1;

// The read position in the caller's bytes, handed to giflib as UserData and advanced by
// read_bytes.
struct Source {
    std::string_view bytes;
    std::size_t at = 0;
};

int read_bytes(GifFileType* gif, GifByteType* out, int n) {
    Source& s = *static_cast<Source*>(gif->UserData);
    // A negative request reads nothing, and a request past the end is cut to the bytes left, so
    // fewer bytes than asked are returned.
    const std::size_t count = std::min(static_cast<std::size_t>(n > 0 ? n : 0), s.bytes.size() - s.at);
    std::memcpy(out, s.bytes.data() + s.at, count);
    s.at += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        // The result of closing is not checked.
        giflib().DGifCloseFile(gif, &ignored);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

[[noreturn]] void fail(int code) {
    // GifErrorString can return null, in which case a general message is used.
    const char* text = giflib().GifErrorString(code);
    throw Error(std::string("GIF: ") + (text ? text : "the data is damaged"));
}

// Reads records up to the first frame's descriptor; the transparent colour index of the graphics
// control block before it, or NO_TRANSPARENT_COLOR.
int read_up_to_first_frame(GifFileType* gif) {
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (giflib().DGifGetRecordType(gif, &type) == GIF_ERROR) fail(gif->Error);
        if (type == TERMINATE_RECORD_TYPE) throw Error("GIF: the file holds no picture");
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (giflib().DGifGetImageDesc(gif) == GIF_ERROR) fail(gif->Error);
            return transparent;
        }
        // Records other than extensions and the image descriptor are skipped.
        if (type != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (giflib().DGifGetExtension(gif, &code, &block) == GIF_ERROR) fail(gif->Error);
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            GraphicsControlBlock gcb;
            // Only graphics control blocks set the transparent index, and a later one before the
            // frame replaces an earlier one's.
            if (giflib().DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                transparent = gcb.TransparentColor;
        }
        // Every remaining sub-block of the extension is read until giflib returns null, so that
        // the next record can be read.
        while (block)
            if (giflib().DGifGetExtensionNext(gif, &block) == GIF_ERROR) fail(gif->Error);
    }
}

// The rows of an interlaced frame in the order they are stored: every 8th from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1.
std::vector<int> stored_row_order(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    for (const auto& [first, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
        for (int y = first; y < height; y += step) rows.push_back(y);
    return rows;
}

}  // namespace

Bitmap decode_gif(std::string_view bytes) {
    Source source{bytes};
    int error = 0;
    // The reader callback makes giflib take its data from `source` in memory.
    GifFile gif(giflib().DGifOpen(&source, read_bytes, &error));
    if (!gif) fail(error);
    const std::int64_t w = gif->SWidth, h = gif->SHeight;
    check_picture_size(w, h);
    // The screen's pixel count and the byte count are checked with kLzwMaxRatio before any records
    // are read.
    check_data_holds(w * h, bytes.size(), kLzwMaxRatio);

    const int transparent = read_up_to_first_frame(gif.get());
    const GifImageDesc& frame = gif->Image;
    // The frame's own colour table is preferred, with the global table as fallback.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map || !map->Colors) throw Error("GIF: the picture has no colour table");
    if (frame.Width < 1 || frame.Height < 1) throw Error("GIF: the first frame has no pixels");
    check_data_holds(static_cast<std::int64_t>(frame.Width) * frame.Height, bytes.size(), kLzwMaxRatio);

    std::uint32_t palette[256];
    // 256 entries cover every byte value a row can hold; entries past ColorCount are black, and
    // the transparent index is white like the background.
    for (int i = 0; i < 256; ++i) {
        const GifColorType c = i < map->ColorCount ? map->Colors[i] : GifColorType{0, 0, 0};
        palette[i] = i == transparent ? kWhite : rgb(c.Red, c.Green, c.Blue);
    }
    // The canvas has the screen's size; pixels the first frame does not cover stay white.
    Bitmap out(static_cast<int>(w), static_cast<int>(h), kWhite);
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    // Rows are decoded in stored order, and each is placed at its display row.
    for (const int row : stored_row_order(frame.Height, frame.Interlace)) {
        if (giflib().DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) fail(gif->Error);
        const int y = frame.Top + row;
        // Rows below the screen are still decoded, which keeps the decoder in step, but they are
        // not stored.
        if (y >= h) continue;
        for (int x = 0; x < frame.Width; ++x) out.set_pixel(frame.Left + x, y, palette[line[x]]);
    }
    return out;
}

}  // namespace velkaro
