// The metafile's headers and records, checked before libwmf plays them.
#include "core/picture/wmf_records.h"

#include <algorithm>
#include <cstdint>

#include "core/text/error.h"

namespace velkaro {
namespace {

// A file that starts with this 32-bit value has a placeable header of kPlaceableSize bytes in
// front of the standard header.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableSize = 22;
// The standard header, also given as 9 words in the check below.
constexpr std::size_t kHeaderSize = 18;
// libwmf's time grows with the square of the saved drawing states; real metafiles nest a few.
constexpr std::size_t kMaxSavedStates = 4096;
// libwmf reads some records' parameters at fixed positions; a parameter buffer of at least this
// many words keeps every such read inside the buffer.
constexpr std::uint32_t kMinParameterWords = 64;

// Record function numbers that the checks and rewrites below act on.
enum : std::uint16_t {
    kEof = 0x0000,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kOffsetWindowOrg = 0x020F,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kPolyPolygon = 0x0538,
    kTextOut = 0x0521,
    kExtTextOut = 0x0A32,
    kCreateRegion = 0x06FF,
    kCreatePalette = 0x00F7,
    kSetPalEntries = 0x0037,
    kDibBitBlt = 0x0940,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
    kSetDibToDev = 0x0D33,
    kDibCreatePatternBrush = 0x0142,
    kSaveDc = 0x001E,
    kRestoreDc = 0x0127,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetViewportOrg = 0x0211,
    kScaleViewportExt = 0x0412,
    kFloodFill = 0x0419,
    kInvertRegion = 0x012A,
    kRealizePalette = 0x0035,  // libwmf ignores it: what viewport records become
};

// Little-endian read; the caller must ensure that at + 1 lies inside b.
std::uint16_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}
// The same bits read as signed, so 0xFFFF gives -1.
std::int16_t s16(std::string_view b, std::size_t at) {
    return static_cast<std::int16_t>(u16(b, at));
}
std::uint32_t u32(std::string_view b, std::size_t at) {
    return u16(b, at) | std::uint32_t{u16(b, at + 2)} << 16;
}

// Overwrites in place; b must already reach at + 4.
void put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// Fixed parameter words (beyond which libwmf reads nothing) of the records that need them.
std::size_t fixed_words(std::uint16_t function) {
    // Functions not listed return 0, leaving only the checks in check_parameters.
    switch (function) {
        case 0x0102:
        case 0x0103:
        case 0x0104:
        case 0x0106:
        case 0x0107:
        case 0x0108:
        case 0x012E:
        case 0x012D:
        case 0x01F0:
        case 0x0127:
        case 0x0149:
        case 0x012A:
        case 0x012B:
        case 0x0234:
        case 0x0139:
            return 1;
        case 0x0201:
        case 0x0209:
        case 0x020A:
        case kSetWindowOrg:
        case kSetWindowExt:
        case 0x020D:
        case 0x020E:
        case kOffsetWindowOrg:
        case 0x0211:
        case 0x0213:
        case 0x0214:
        case 0x0220:
        case 0x0228:
        case 0x0231:
            return 2;
        case 0x0410:
        case 0x0412:
        case 0x0415:
        case 0x0416:
        case 0x0418:
        case 0x041B:
        case 0x041F:
        case 0x0429:
        case 0x0419:
            return 4;
        case 0x02FA:
        case 0x0548:
            return 5;
        case 0x02FC:
            return 4;
        case 0x02FB:
            return 9;
        case 0x061C:
        case 0x061D:
            return 6;
        case 0x0817:
        case 0x081A:
        case 0x0830:
            return 8;
        default:
            return 0;
    }
}

// Parameter words in front of the device-independent bitmap of a bitmap record.
std::size_t dib_offset_words(std::uint16_t function, std::size_t words) {
    // A result of 0 means there is no bitmap to check.
    switch (function) {
        case kDibBitBlt:
            return words == 9 ? 0 : 8;  // nine words: a pattern fill without bitmap
        case kDibStretchBlt:
            // As with the nine-word case above, exactly ten words gives 0 and no bitmap is
            // checked.
            return words == 10 ? 0 : 10;
        case kStretchDib:
            return 11;
        case kSetDibToDev:
            return 9;
        case kDibCreatePatternBrush:
            return 2;
        default:
            return 0;
    }
}

// Throws when a record's parameters are too few for the points, text or bitmap they announce.
void check_parameters(std::string_view p, std::uint16_t function, std::size_t index) {
    // An odd trailing byte is not counted.
    const std::size_t words = p.size() / 2;
    auto need = [&](std::size_t n, const char* what) {
        if (words < n)
            throw Error("record " + std::to_string(index) + " of the metafile is too short for its " + what);
    };
    // Every record needs its fixed words before any count in them is read.
    need(fixed_words(function), "parameters");
    switch (function) {
        case kPolygon:
        case kPolyline:
            need(1, "point count");
            // A count word, then two words per point: 5 points need 11 words.
            need(1 + 2 * std::size_t{u16(p, 0)}, "points");
            break;
        case kPolyPolygon: {
            need(1, "polygon count");
            const std::size_t n = u16(p, 0);
            need(1 + n, "point counts");
            std::size_t points = 0;
            // Sums the per-polygon point counts in size_t. Two polygons of 3 and 4 points need 1 +
            // 2 + 14 = 17 words.
            for (std::size_t i = 0; i < n; ++i) points += u16(p, 2 + 2 * i);
            need(1 + n + 2 * points, "points");
            break;
        }
        case kTextOut:
            need(1, "text length");
            // The byte length is rounded up to words, plus two position words: length 5 needs 1 +
            // 3 + 2 = 6.
            need(1 + (std::size_t{u16(p, 0)} + 1) / 2 + 2, "text");
            break;
        case kExtTextOut: {
            need(4, "text length");
            // If either option bit tested here is set, a four-word rectangle comes before the
            // text, whose length is in word 2.
            const bool rect = (u16(p, 6) & 0x0006) != 0;
            need(4 + (rect ? 4 : 0) + (std::size_t{u16(p, 4)} + 1) / 2, "text");
            break;
        }
        case kCreatePalette:
        case kSetPalEntries:
            need(2, "palette");
            // The second word counts the entries, at two words each.
            need(2 + 2 * std::size_t{u16(p, 2)}, "palette entries");
            break;
        case kCreateRegion: {
            // Eleven words of region header, then scans of four words plus their x coordinates.
            need(11, "region");
            std::size_t at = 11;
            // The scan count is in word 10. Each scan's first word counts its x coordinates, so a
            // count of 2 makes the scan 6 words. Four words are checked before that word is read.
            for (std::size_t scan = 0, n = u16(p, 10); scan < n; ++scan) {
                need(at + 4, "region scans");
                at += 4 + u16(p, 2 * at);
            }
            need(at, "region scans");
            break;
        }
        default: {
            const std::size_t at = dib_offset_words(function, words);
            // A record that ends at or before the bitmap's offset has nothing to check.
            if (at == 0 || words <= at) break;  // no bitmap: libwmf skips the record
            need(at + 2, "bitmap header");
            const std::uint32_t header = u32(p, 2 * at);
            // The DIB starts with its header size, which must be at least 12 bytes and fit in the
            // bytes left. The subtraction cannot wrap because words > at.
            if (header < 12 || header > p.size() - 2 * at)
                throw Error("record " + std::to_string(index) +
                            " of the metafile holds a damaged bitmap header");
            break;
        }
    }
}

}  // namespace

WmfLayout check_wmf_records(std::string_view bytes) {
    WmfLayout out;
    std::size_t at = 0;
    if (bytes.size() >= 4 && u32(bytes, 0) == kPlaceableKey) {
        if (bytes.size() < kPlaceableSize) throw Error("the metafile is cut short in its placeable header");
        out.placeable = true;
        // The box's edges are signed 16-bit values.
        out.left = s16(bytes, 6);
        out.top = s16(bytes, 8);
        out.right = s16(bytes, 10);
        out.bottom = s16(bytes, 12);
        out.units_per_inch = u16(bytes, 14);
        if (out.units_per_inch == 0) throw Error("the metafile's placeable header gives 0 units per inch");
        at = kPlaceableSize;
    }
    if (bytes.size() < at + kHeaderSize) throw Error("the file is too short to be a Windows metafile");
    const std::uint16_t type = u16(bytes, at), header_words = u16(bytes, at + 2);
    // Only types 1 and 2 with a 9-word header are accepted.
    if ((type != 1 && type != 2) || header_words != 9) throw Error("the file is not a Windows metafile");
    const std::size_t header_at = at;
    at += kHeaderSize;

    // The largest record in words, starting from the end record's 3.
    std::uint32_t largest = 3;
    // Mirrors the save and restore records so that the viewport follows libwmf's drawing state.
    std::vector<WmfViewport> saved;
    WmfViewport viewport;
    // playable gets the headers, then each checked record; it is the stream libwmf plays.
    out.playable.assign(bytes.substr(0, at));
    for (std::size_t index = 1;; ++index) {
        // Each record needs 6 bytes: a 32-bit size and a 16-bit function. at never passes size(),
        // so this cannot wrap.
        if (bytes.size() - at < 6)
            throw Error("the metafile is cut short: record " + std::to_string(index) + " is incomplete");
        const std::uint32_t words = u32(bytes, at);
        const std::uint16_t function = u16(bytes, at + 4);
        // The size must cover at least the 3 header words and must not run past the file's end.
        if (words < 3 || words > (bytes.size() - at) / 2)
            throw Error("record " + std::to_string(index) + " of the metafile claims " +
                        std::to_string(words) + " words, more than the " +
                        std::to_string((bytes.size() - at) / 2) + " left in the file");
        // Anything after the end record is ignored, apart from its own 6 header bytes copied
        // below.
        if (function == kEof) break;
        const std::string_view params = bytes.substr(at + 6, 2 * std::size_t{words} - 6);
        check_parameters(params, function, index);
        // This record's offset in playable, used by the rewrites below.
        const std::size_t record_at = out.playable.size();
        out.playable.append(bytes.substr(at, 2 * std::size_t{words}));
        const WmfViewport before = viewport;
        switch (function) {
            case kSaveDc:
                if (saved.size() >= kMaxSavedStates)
                    throw Error("the metafile saves its drawing state more than " +
                                std::to_string(kMaxSavedStates) + " times without restoring it");
                saved.push_back(viewport);
                break;
            case kRestoreDc: {
                // Negative: that many states back; positive: that saved state.
                const int to = s16(params, 0);
                const std::size_t depth = saved.size();
                // With depth 5, to = -2 keeps 3 and restores saved[3]. to = 2 keeps 1 and restores
                // saved[1]. to = 0, or a positive to past the depth, changes nothing; a negative
                // to past the depth restores saved[0].
                const std::size_t keep = to < 0   ? depth - std::min<std::size_t>(depth, -std::int64_t{to})
                                         : to > 0 ? std::min<std::size_t>(depth, to - 1)
                                                  : depth;
                if (keep < depth) {
                    viewport = saved[keep];
                    saved.resize(keep);
                }
                break;
            }
            case kSetViewportOrg:
                // Word 0 holds y and word 1 holds x.
                viewport.x = s16(params, 2);
                viewport.y = s16(params, 0);
                break;
            case kOffsetViewportOrg:
                viewport.x += s16(params, 2);
                viewport.y += s16(params, 0);
                break;
            case kSetViewportExt:
                // A zero extent in either direction leaves the viewport as it was.
                if (s16(params, 0) != 0 && s16(params, 2) != 0)
                    viewport = {viewport.x, viewport.y, true, double(s16(params, 2)), double(s16(params, 0))};
                break;
            case kScaleViewportExt:  // x times num / denom, y likewise; a zero denominator is refused
                if (s16(params, 4) != 0 && s16(params, 0) != 0 && s16(params, 6) != 0 &&
                    s16(params, 2) != 0) {
                    // Word 3 over word 2 scales x, and word 1 over word 0 scales y. A width of 100
                    // with 3 / 2 becomes 150.
                    viewport.width = viewport.width * s16(params, 6) / s16(params, 4);
                    viewport.height = viewport.height * s16(params, 2) / s16(params, 0);
                }
                break;
            case kFloodFill:  // libwmf reads a fill type in front of the colour, as in the extended record
                // Inserts a zero word at the start of the parameters and raises the record's size
                // by one to match.
                out.playable.insert(record_at + 6, 2, '\0');
                put32(out.playable, record_at, words + 1);
                largest = std::max(largest, words + 1);
                break;
            default:
                break;
        }
        // Renames the viewport records to a function libwmf ignores. They keep their length, so
        // later offsets hold, and their effect is carried by viewports instead.
        if (function == kSetViewportOrg || function == kOffsetViewportOrg || function == kSetViewportExt ||
            function == kScaleViewportExt)
            out.playable[record_at + 4] = static_cast<char>(kRealizePalette), out.playable[record_at + 5] = 0;
        // A change is stored with the offset just past this record in playable, so it applies from
        // the next record on.
        if (viewport.x != before.x || viewport.y != before.y || viewport.sized != before.sized ||
            viewport.width != before.width || viewport.height != before.height)
            out.viewports.push_back({out.playable.size(), viewport});
        // Stores the offset just past each InvertRegion record, in stream order.
        if (function == kInvertRegion) out.inverting.push_back(out.playable.size());
        if (function == kSetWindowOrg || function == kOffsetWindowOrg) out.sets_window_org = true;
        // Only the first window extent is kept: word 0 is its height and word 1 its width.
        if (function == kSetWindowExt && !out.sets_window_ext) {
            out.sets_window_ext = true;
            out.window_height = s16(params, 0);
            out.window_width = s16(params, 2);
        }
        largest = std::max(largest, words);
        at += 2 * std::size_t{words};
    }
    // libwmf sizes its parameter buffer and stops at the end by these two fields; they are made
    // true so a header that misstates them cannot lead it astray.
    const std::size_t end_at = out.playable.size();
    // Copies the end record's 6 header bytes; its size is then overwritten.
    out.playable.append(bytes.substr(at, 6));
    put32(out.playable, end_at, 3);  // libwmf only knows the end record by its size of three words
    // The file size in words, counted from the standard header and leaving out the placeable
    // header.
    put32(out.playable, header_at + 6, static_cast<std::uint32_t>((end_at + 6 - header_at) / 2));
    // The largest-record field, never below kMinParameterWords: a largest record of 20 words still
    // announces 64.
    put32(out.playable, header_at + 12, std::max(largest, kMinParameterWords));
    return out;
}

}  // namespace velkaro
