// Metafiles built here, record by record, played by convertwmf2bmp: exact masks for axis-aligned
// shapes, regions for curves and text, and clear errors for damaged files.
#include "core/picture/wmf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/io/file_io.h"
#include "core/picture/bmp.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

constexpr std::uint32_t kRed = rgb(255, 0, 0);
constexpr std::uint32_t kBlue = rgb(0, 0, 255);

// A tiny metafile writer: records of 16-bit parameters, objects selected as they are made.
class WmfWriter {
  public:
    WmfWriter& record(std::uint16_t function, std::vector<int> params) {
        // The size in 16-bit words counts the 3-word record header (32-bit size, low word first,
        // then the function) plus the parameters. Each parameter is cut to 16 bits, so a negative
        // int such as -10 becomes 0xFFF6.
        const std::uint32_t size = 3 + static_cast<std::uint32_t>(params.size());
        words_.insert(words_.end(),
                      {static_cast<std::uint16_t>(size), static_cast<std::uint16_t>(size >> 16), function});
        for (int p : params) words_.push_back(static_cast<std::uint16_t>(p));
        // Tracks the longest record written, for the header's maximum-record field.
        largest_ = std::max(largest_, size);
        return *this;
    }
    // SetWindowOrg (0x020B) and SetWindowExt (0x020C). As metafile records keep them, y is written
    // before x and height before width.
    WmfWriter& window(int x, int y, int w, int h) { return record(0x020B, {y, x}).record(0x020C, {h, w}); }
    WmfWriter& pen(int style, int width, std::uint32_t c) {
        // CreatePenIndirect: style, width, a zero y-width, then the colour split into two words.
        // The new pen is then selected.
        return select(record(0x02FA, {style, width, 0, lo(c), hi(c)}));
    }
    // CreateBrushIndirect: style, colour as two words, and hatch 0. Style 1 is the hollow (null)
    // brush used in the flood and null tests.
    WmfWriter& brush(int style, std::uint32_t c) { return select(record(0x02FC, {style, lo(c), hi(c), 0})); }
    // Pen style 5 is the null pen, so shapes get no outline.
    WmfWriter& no_pen() { return pen(5, 0, 0); }
    WmfWriter& fill_mode(int mode) { return record(0x0106, {mode}); }
    // Rectangle (0x041B). Metafile records store their coordinates last-first, hence bottom,
    // right, top, left.
    WmfWriter& rectangle(int l, int t, int r, int b) { return record(0x041B, {b, r, t, l}); }
    WmfWriter& round_rect(int l, int t, int r, int b, int w, int h) {
        return record(0x061C, {h, w, b, r, t, l});
    }
    WmfWriter& ellipse(int l, int t, int r, int b) { return record(0x0418, {b, r, t, l}); }
    // f chooses Arc (0x0817), Pie (0x081A) or Chord (0x0830). The parameters run end point, start
    // point, then the bounding box, all reversed.
    WmfWriter& arc(std::uint16_t f, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
        return record(f, {ye, xe, ys, xs, b, r, t, l});
    }
    WmfWriter& points(std::uint16_t f, const std::vector<std::pair<int, int>>& pts) {
        // A point count followed by x, y pairs, as Polygon (0x0324) and Polyline (0x0325) expect.
        std::vector<int> p = {static_cast<int>(pts.size())};
        for (auto [x, y] : pts) p.insert(p.end(), {x, y});
        return record(f, p);
    }
    WmfWriter& move_to(int x, int y) { return record(0x0214, {y, x}); }
    WmfWriter& line_to(int x, int y) { return record(0x0213, {y, x}); }
    WmfWriter& font(int height, const std::string& face) {
        // CreateFontIndirect: height, width, escapement, orientation, weight 400, then four words
        // holding the one-byte style and charset fields, all 0.
        std::vector<int> p = {height, 0, 0, 0, 400, 0, 0, 0, 0};
        std::string name = face;
        // The face name fills a fixed 32 bytes padded with NULs, packed two bytes per word with
        // the first byte low. The even length keeps name[i + 1] in range.
        name.resize(32, '\0');
        for (std::size_t i = 0; i < name.size(); i += 2)
            p.push_back(static_cast<unsigned char>(name[i]) | static_cast<unsigned char>(name[i + 1]) << 8);
        return select(record(0x02FB, p));
    }
    WmfWriter& text(int x, int y, const std::string& s) {
        // TextOut (0x0521): byte count, then the string two bytes per word (an odd last byte is
        // paired with 0), then y and x.
        std::vector<int> p = {static_cast<int>(s.size())};
        for (std::size_t i = 0; i < s.size(); i += 2)
            p.push_back(static_cast<unsigned char>(s[i]) |
                        (i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) << 8 : 0));
        p.insert(p.end(), {y, x});
        return record(0x0521, p);
    }
    // StretchDIB of a 24-bit bottom-up DIB whose rows are given top first.
    WmfWriter& stretch_dib(int x, int y, int w, int h, const std::vector<std::vector<std::uint32_t>>& rows) {
        // StretchDIB: raster operation 0x00CC0020 (copy) as two words, colour usage 0, source
        // height and width from the rows, source origin 0, 0, then destination height, width, y
        // and x.
        std::vector<int> p = {
            0x0020, 0x00CC, 0, static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), 0, 0, h,
            w,      y,      x};
        return record(0x0F43, with_dib(p, rows));
    }
    // A brush tiling a 24-bit DIB, selected.
    WmfWriter& pattern_brush(const std::vector<std::vector<std::uint32_t>>& rows) {
        // DIBCreatePatternBrush (0x0142) with style 5 and colour usage 0, followed by the DIB. The
        // brush is selected at once.
        return select(record(0x0142, with_dib({5, 0}, rows)));
    }
    // `params` followed by a 24-bit bottom-up DIB whose rows are given top first.
    static std::vector<int> with_dib(std::vector<int> p,
                                     const std::vector<std::vector<std::uint32_t>>& rows) {
        const int bw = static_cast<int>(rows[0].size()), bh = static_cast<int>(rows.size());
        std::string dib;
        auto put = [&](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i) dib += static_cast<char>(v >> (8 * i));
        };
        // A 40-byte info header: size 40, width, positive height (rows stored bottom-up), 1 plane,
        // 24 bits, and zero compression, image size, resolutions and colour counts.
        put(40, 4), put(bw, 4), put(bh, 4), put(1, 2), put(24, 2), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
        put(0, 4), put(0, 4);
        // Rows go out bottom row first. Each pixel is three bytes, the highest of the colour
        // first, and each row is padded to a multiple of 4 bytes; for example, two pixels take 6
        // bytes, padded to 8.
        for (int r = bh - 1; r >= 0; --r) {
            for (std::uint32_t c : rows[r])
                dib += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
            while (dib.size() % 4 != 0) dib += '\0';
        }
        // The header is 40 bytes and each row a multiple of 4, so the DIB size is even and dib[i +
        // 1] always exists.
        for (std::size_t i = 0; i < dib.size(); i += 2)
            p.push_back(static_cast<unsigned char>(dib[i]) | static_cast<unsigned char>(dib[i + 1]) << 8);
        return p;
    }

    // A region made but not selected, of scans {top, bottom, x1, x2, ...}, each x pair a run
    // x1 <= x < x2; returns its object number.
    int region(const std::vector<std::vector<int>>& scans) {
        // CreateRegion (0x06FF): eleven header words with the scan count in the sixth and the rest
        // 0. Each scan follows as its x count, top, bottom, the x values, and the x count again.
        std::vector<int> p = {0, 6, 0, 0, 0, static_cast<int>(scans.size()), 0, 0, 0, 0, 0};
        for (const auto& s : scans) {
            const int xs = static_cast<int>(s.size()) - 2;
            p.insert(p.end(), {xs, s[0], s[1]});
            p.insert(p.end(), s.begin() + 2, s.end());
            p.push_back(xs);
        }
        record(0x06FF, p);
        // The region takes the next object number without a SelectObject, so later objects number
        // on from it.
        return objects_++;
    }
    // A solid brush made but not selected; returns its object number.
    int solid_brush(std::uint32_t c) {
        record(0x02FC, {0, lo(c), hi(c), 0});
        return objects_++;
    }
    WmfWriter& flood(int x, int y, std::uint32_t border) {
        // FloodFill (0x0419): border colour, then y and x. ExtFloodFill adds a type first: 0
        // floods to a border colour and 1 floods a surface of that colour, as the flood test uses
        // them.
        return record(0x0419, {lo(border), hi(border), y, x});
    }
    WmfWriter& ext_flood(int x, int y, std::uint32_t c, int type) {
        return record(0x0548, {type, lo(c), hi(c), y, x});
    }

    std::string bytes() const { return header(); }
    std::string placeable(int l, int t, int r, int b, int inch) const {
        // The placeable header: the two key words, handle 0, the box, units per inch and a 32-bit
        // reserved 0. The checksum word is the XOR of these ten words.
        std::vector<std::uint16_t> ph = {0xCDD7, 0x9AC6, 0, u(l), u(t), u(r), u(b), u(inch), 0, 0};
        std::uint16_t sum = 0;
        for (auto w : ph) sum ^= w;
        ph.push_back(sum);
        return to_bytes(ph) + header();
    }

  private:
    static std::uint16_t u(int v) { return static_cast<std::uint16_t>(v); }
    static int lo(std::uint32_t c) { return static_cast<int>(c & 0xFFFF); }
    static int hi(std::uint32_t c) { return static_cast<int>(c >> 16); }
    // Selects the object `created` has just made (objects are numbered in order, never deleted).
    WmfWriter& select(WmfWriter& created) { return created.record(0x012D, {objects_++}); }
    static std::string to_bytes(const std::vector<std::uint16_t>& words) {
        std::string s;
        for (auto w : words) s += {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
        return s;
    }
    std::string header() const {
        // Works on a copy, so bytes() and placeable() can be called repeatedly without doubling
        // the 3-word end record (size 3, function 0).
        std::vector<std::uint16_t> all = words_;
        all.insert(all.end(), {3, 0, 0});  // end record
        const std::uint32_t total = 9 + static_cast<std::uint32_t>(all.size());
        // The standard header: memory type 1, header size 9 words, version 0x0300, total words as
        // two words, object count, longest record as two words, and no parameters.
        std::vector<std::uint16_t> h = {
            1, 9, 0x0300, u(total & 0xFFFF), u(total >> 16), u(objects_), u(largest_), 0, 0};
        h.insert(h.end(), all.begin(), all.end());
        return to_bytes(h);
    }
    std::vector<std::uint16_t> words_;
    // The end record, at 3 words, is the smallest longest-record value possible.
    std::uint32_t largest_ = 3;
    int objects_ = 0;
};

// One string per row, a character per pixel by colour; '?' for colours not in the legend.
std::vector<std::string> mask(const Bitmap& b,
                              const std::map<std::uint32_t, char>& legend = {{kWhite, '.'}, {kBlack, '#'}}) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string r;
        for (int x = 0; x < b.width(); ++x) {
            // Colours are matched exactly, so any near-colour from blending shows as '?'.
            auto it = legend.find(b.pixel(x, y));
            r += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(r);
    }
    return rows;
}

int count_not_white(const Bitmap& b, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += b.pixel(x, y) != kWhite;
    return n;
}

int count_not_white(const Bitmap& b) {
    return count_not_white(b, 0, 0, b.width(), b.height());
}

WmfWriter solid(int w, int h) {
    WmfWriter m;
    // No pen and a solid black brush, so every shape drawn afterwards is a pure black fill with no
    // outline.
    m.window(0, 0, w, h).no_pen().brush(0, kBlack);
    return m;
}

TEST(Wmf, RectangleWithPenAndBrush) {
    WmfWriter m;
    // The right and bottom edges are left out: (1,1)-(6,5) covers columns 1 to 5 and rows 1 to 4.
    // The 1-unit red pen takes the edge pixels and the blue brush the inside.
    m.window(0, 0, 8, 6).pen(0, 1, kRed).brush(0, kBlue).rectangle(1, 1, 6, 5);
    EXPECT_EQ(
        mask(convertwmf2bmp(m.bytes()), {{kWhite, '.'}, {kRed, 'r'}, {kBlue, 'b'}}),
        (std::vector<std::string>{"........", ".rrrrr..", ".rbbbr..", ".rbbbr..", ".rrrrr..", "........"}));
}

TEST(Wmf, FrameComesFromPlaceableBoxOrWindow) {
    struct Case {
        std::string name;
        std::string bytes;
        int width, height;
        std::vector<int> filled;  // x1, y1, x2, y2 of the black rectangle in pixels
    };
    // Placeable: 1440 units an inch at 96 dots an inch is 15 units a pixel.
    WmfWriter placeable;
    placeable.no_pen().brush(0, kBlack).rectangle(150, 300, 450, 600);
    WmfWriter placed_window = solid(40, 20);
    // Scale 96 / 40 = 2.4 on both axes: x 10..20 maps to 24..48 and y 5..10 to 12..24.
    placed_window.rectangle(10, 5, 20, 10);  // a window of 40 x 20 onto a 96 x 48 frame
    WmfWriter shifted;
    // Window origin (100, 50) is subtracted, so x 104..110 maps to 4..10 and y 52..55 to 2..5.
    shifted.window(100, 50, 20, 10).no_pen().brush(0, kBlack).rectangle(104, 52, 110, 55);
    WmfWriter upward;  // y grows upwards: the window's extent is negative
    // With the origin at y 10 and extent -10, y maps to 10 - y, so y 2..4 lands on rows 6..7.
    upward.window(0, 10, 10, -10).no_pen().brush(0, kBlack).rectangle(2, 2, 5, 4);
    WmfWriter drawn;  // nothing gives a size: the drawn extent, widened by half libwmf's 1-unit pen
    // The 6 x 4 rectangle lands in an 8 x 6 picture with a one-pixel margin all round.
    drawn.no_pen().brush(0, kBlack).rectangle(30, 40, 36, 44);
    const std::vector<Case> cases = {
        {"placeable box", placeable.placeable(0, 0, 1440, 720, 1440), 96, 48, {10, 20, 30, 40}},
        {"placeable with window", placed_window.placeable(0, 0, 1440, 720, 1440), 96, 48, {24, 12, 48, 24}},
        {"window origin", shifted.bytes(), 20, 10, {4, 2, 10, 5}},
        {"negative extent", upward.bytes(), 10, 10, {2, 6, 5, 8}},
        {"drawn extent", drawn.bytes(), 8, 6, {1, 1, 7, 5}},
    };
    for (const auto& c : cases) {
        const Bitmap b = convertwmf2bmp(c.bytes);
        ASSERT_EQ(b.width(), c.width) << c.name;
        ASSERT_EQ(b.height(), c.height) << c.name;
        // Every pixel is compared, so the expected box must be exact, not merely near.
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                const bool in = x >= c.filled[0] && x < c.filled[2] && y >= c.filled[1] && y < c.filled[3];
                ASSERT_EQ(b.pixel(x, y), in ? kBlack : kWhite) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(Wmf, ClipRegionsKeepDrawingInside) {
    WmfWriter m;
    m.window(0, 0, 10, 8).no_pen();
    m.record(0x0416, {6, 8, 1, 2});  // intersect the clip with (2,1)-(8,6)
    m.record(0x001E, {});            // save the clip
    m.record(0x0415, {5, 6, 3, 4});  // cut (4,3)-(6,5) out of it
    // The black rectangle covers the whole window but lands only inside (2,1)-(8,6) minus the
    // hole.
    m.brush(0, kBlack).rectangle(0, 0, 10, 8);
    m.record(0x0127, {-1});  // back to the saved clip
    // After the restore the hole is gone but the intersection remains, so the blue row 4 covers
    // columns 2 to 7, the hole included.
    m.brush(0, kBlue).rectangle(0, 4, 10, 5);
    const Bitmap b = convertwmf2bmp(m.bytes());
    const std::map<std::uint32_t, char> legend = {{kWhite, '.'}, {kBlack, '#'}, {kBlue, 'b'}};
    EXPECT_EQ(mask(b, legend),
              (std::vector<std::string>{"..........", "..######..", "..######..", "..##..##..", "..bbbbbb..",
                                        "..######..", "..........", ".........."}));
}

TEST(Wmf, PolygonFillModes) {
    // Two squares wound the same way overlap in the middle.
    const std::vector<std::pair<int, int>> ring1 = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    const std::vector<std::pair<int, int>> ring2 = {{2, 0}, {6, 0}, {6, 3}, {2, 3}};
    struct Case {
        int mode;
        std::vector<std::string> want;
    };
    for (const Case& c :
         std::vector<Case>{{1, {"##..##", "##..##", "##..##"}}, {2, {"######", "######", "######"}}}) {
        WmfWriter m = solid(6, 3);
        // PolyPolygon (0x0538): two polygons of four points each, followed by all the points.
        std::vector<int> p = {2, 4, 4};
        for (const auto& ring : {ring1, ring2})
            for (auto [x, y] : ring) p.insert(p.end(), {x, y});
        // Mode 1 (alternate) leaves the doubly covered columns 2 and 3 empty. Mode 2 (winding)
        // fills them, because both squares wind the same way.
        m.fill_mode(c.mode).record(0x0538, p);
        EXPECT_EQ(mask(convertwmf2bmp(m.bytes())), c.want) << "mode " << c.mode;
    }
}

TEST(Wmf, PolygonOutlineIncludesItsVertices) {
    WmfWriter m;
    // A width-0 pen still draws one pixel. Unlike the rectangle's fill, the outline reaches x = 4
    // and y = 4, the vertices' own coordinates.
    m.window(0, 0, 6, 5)
        .pen(0, 0, kRed)
        .brush(0, kBlue)
        .points(0x0324, {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
    EXPECT_EQ(mask(convertwmf2bmp(m.bytes()), {{kWhite, '.'}, {kRed, 'r'}, {kBlue, 'b'}}),
              (std::vector<std::string>{"rrrrr.", "rbbbr.", "rbrrr.", "rbr...", "rrr..."}));
}

TEST(Wmf, LinesLeaveOutTheirEndPoint) {
    WmfWriter m;
    m.window(0, 0, 6, 4)
        .pen(0, 1, kBlack)
        .points(0x0325, {{0, 0}, {5, 0}, {5, 3}})
        .move_to(0, 2)
        .line_to(3, 2);
    // The polyline covers row 0 through column 5 and column 5 on rows 1 and 2, but not its final
    // point (5, 3). The LineTo covers columns 0 to 2 only.
    EXPECT_EQ(mask(convertwmf2bmp(m.bytes())),
              (std::vector<std::string>{"######", ".....#", "###..#", "......"}));
}

TEST(Wmf, OnePixelPensDrawTheirDashPattern) {
    struct Case {
        int style, width;
        std::string want;  // the first 36 pixels of a line from (0,1) to the right
    };
    // At one pixel wide, dash style 1 is 18 on and 6 off, dot style 2 is 3 on and 3 off, dash-dot
    // is 9, 6, 3, 6, and dash-dot-dot is 9, 3, 3, 3, 3, 3.
    const std::vector<Case> cases = {
        {0, 1, "####################################"},
        {1, 1, "##################......############"},
        {2, 1, "###...###...###...###...###...###..."},
        {3, 1, "#########......###......#########..."},
        {4, 1, "#########...###...###...#########..."},
        {1, 3, "####################################"},  // wider pens draw solid
    };
    for (const Case& c : cases) {
        WmfWriter m;
        m.window(0, 0, 40, 3).pen(c.style, c.width, kBlack).move_to(0, 1).line_to(40, 1);
        EXPECT_EQ(mask(convertwmf2bmp(m.bytes()))[1].substr(0, 36), c.want) << "style " << c.style;
    }
}

TEST(Wmf, PenWidthScalesWithTheFrame) {
    WmfWriter m;  // 2 units a pixel: a pen 6 units wide is 3 pixels wide around row 3
    m.window(0, 0, 20, 10).pen(0, 6, kBlack).move_to(4, 5).line_to(14, 5);
    // 192 units an inch at 96 dots is 2 units a pixel: the frame is 10 x 5, the pen 3 pixels wide,
    // and column 5 is unit 10, inside the line from 4 to 14.
    const Bitmap b = convertwmf2bmp(m.placeable(0, 0, 20, 10, 192));
    ASSERT_EQ(b.width(), 10);
    for (int y = 0; y < b.height(); ++y) EXPECT_EQ(b.pixel(5, y) == kBlack, y >= 2 && y <= 4) << y;
}

TEST(Wmf, NullPenAndBrushDrawNothing) {
    WmfWriter m;
    // Style 1 is the hollow brush, so with the null pen neither shape leaves a pixel.
    m.window(0, 0, 10, 10).no_pen().brush(1, kBlack).rectangle(1, 1, 9, 9).ellipse(1, 1, 9, 9);
    EXPECT_EQ(count_not_white(convertwmf2bmp(m.bytes())), 0);
}

TEST(Wmf, CurvedShapesFillTheirRegionOnly) {
    struct Case {
        std::string name;
        std::function<void(WmfWriter&)> draw;
        std::vector<std::pair<int, int>> filled, empty;
    };
    // The box is (10,10)-(50,50); arcs run counterclockwise from the ray through their start.
    const std::vector<Case> cases = {
        {"ellipse",
         [](WmfWriter& m) { m.ellipse(10, 10, 50, 50); },
         {{30, 30}, {11, 30}, {30, 11}, {48, 30}},
         {{12, 12}, {47, 47}, {9, 30}}},
        {"round rectangle",
         [](WmfWriter& m) { m.round_rect(10, 10, 50, 50, 20, 20); },
         {{30, 30}, {10, 30}, {30, 10}, {14, 14}},
         {{10, 10}, {49, 49}, {11, 48}}},
        {"pie",
         [](WmfWriter& m) { m.arc(0x081A, 10, 10, 50, 50, 60, 30, 30, 0); },
         {{40, 20}, {31, 29}, {48, 29}},
         {{20, 20}, {20, 40}, {40, 40}}},
        {"chord",
         [](WmfWriter& m) { m.arc(0x0830, 10, 10, 50, 50, 60, 30, 30, 0); },
         {{44, 16}, {47, 20}},
         {{30, 30}, {34, 26}, {20, 40}}},
    };
    for (const auto& c : cases) {
        WmfWriter m = solid(60, 60);
        c.draw(m);
        const Bitmap b = convertwmf2bmp(m.bytes());
        for (auto [x, y] : c.filled) EXPECT_EQ(b.pixel(x, y), kBlack) << c.name << " " << x << "," << y;
        for (auto [x, y] : c.empty) EXPECT_EQ(b.pixel(x, y), kWhite) << c.name << " " << x << "," << y;
        // Any non-white pixel outside (10,10)-(50,50) counts as a spill.
        EXPECT_EQ(count_not_white(b) - count_not_white(b, 10, 10, 50, 50), 0)
            << c.name << " spills out of its box";
    }
}

TEST(Wmf, ArcIsAThinCurveOnItsQuarter) {
    WmfWriter m;
    m.window(0, 0, 60, 60).pen(0, 1, kBlack).arc(0x0817, 10, 10, 50, 50, 60, 30, 30, 0);
    const Bitmap b = convertwmf2bmp(m.bytes());
    // The curve is the quarter from (50, 30) round to (30, 10). More than 25 drawn pixels must lie
    // in that quarter, and nothing outside it, counting row 30.
    EXPECT_GT(count_not_white(b, 30, 10, 50, 30), 25);  // the top right quarter of the circle
    EXPECT_EQ(count_not_white(b) - count_not_white(b, 30, 10, 50, 31), 0);
    EXPECT_EQ(b.pixel(40, 20), kWhite);  // inside the curve stays clear
}

TEST(Wmf, BitmapIsPlacedAndStretched) {
    WmfWriter m;
    // The 2 x 2 source is stretched to 4 x 4 at (1, 1), so each source pixel becomes a 2 x 2
    // block, top row first as given.
    m.window(0, 0, 6, 5).stretch_dib(1, 1, 4, 4, {{kRed, kBlue}, {kBlack, kRed}});
    EXPECT_EQ(mask(convertwmf2bmp(m.bytes()), {{kWhite, '.'}, {kRed, 'r'}, {kBlue, 'b'}, {kBlack, '#'}}),
              (std::vector<std::string>{"......", ".rrbb.", ".rrbb.", ".##rr.", ".##rr."}));
}

TEST(Wmf, PatternBrushTilesFromTheOrigin) {
    WmfWriter m;
    // Tiling starts at (0, 0), not at the rectangle's corner, so pixel (1, 1) takes pattern cell
    // (1, 1), black, and rows start "#b", "br", "#b".
    m.window(0, 0, 6, 4).no_pen().pattern_brush({{kRed, kBlue}, {kBlue, kBlack}}).rectangle(1, 1, 6, 4);
    EXPECT_EQ(mask(convertwmf2bmp(m.bytes()), {{kWhite, '.'}, {kRed, 'r'}, {kBlue, 'b'}, {kBlack, '#'}}),
              (std::vector<std::string>{"......", ".#b#b#", ".brbrb", ".#b#b#"}));
}

TEST(Wmf, TextIsDrawnBelowItsTopLeftCorner) {
    WmfWriter m;
    // A negative font height asks for a 20-unit character height. The text is expected to sit
    // right of and below (10, 10) and inside (10,10)-(40,32).
    m.window(0, 0, 80, 40).font(-20, "Arial").text(10, 10, "HI");
    const Bitmap b = convertwmf2bmp(m.bytes());
    const int inside = count_not_white(b, 10, 10, 40, 32);
    EXPECT_GT(inside, 40);
    EXPECT_EQ(count_not_white(b), inside);
    EXPECT_EQ(b.pixel(12, 20), kBlack);  // the left stem of the H
}

TEST(Wmf, SymbolFontTextFindsItsGlyphs) {
    WmfWriter m;
    m.window(0, 0, 80, 40).font(-20, "Symbol").text(10, 10, "ab");  // alpha and beta in the symbol code
    EXPECT_GT(count_not_white(convertwmf2bmp(m.bytes()), 10, 10, 40, 36), 40);
}

// The picture is the placeable frame 240 x 180; the window 240 x 180 maps onto the viewport, which
// is the frame unless the records move or size it.
TEST(Wmf, ViewportRecordsPlaceTheDrawing) {
    // Every case should give the same 120 x 100 rectangle shifted or scaled by the viewport
    // records; each rectangle's drawn area is checked at the end.
    struct Case {
        std::string name;
        std::function<void(WmfWriter&)> viewport;
        int x1, y1, x2, y2;  // where the rectangle (40,40)-(160,140) lands, pixels
    };
    const std::vector<Case> cases = {
        {"no viewport record", [](WmfWriter&) {}, 40, 40, 160, 140},
        {"viewport origin",
         [](WmfWriter& m) {
             // SetViewportOrg (0x020D), y then x: +40 in x and +30 in y moves (40, 40) to (80,
             // 70).
             m.record(0x020D, {30, 40});
         },
         80, 70, 200, 170},
        {"viewport origin moved twice",
         [](WmfWriter& m) {
             // OffsetViewportOrg (0x0211) adds (20, 20) to (20, 10), reaching the same origin (40,
             // 30).
             m.record(0x020D, {10, 20}).record(0x0211, {20, 20});
         },
         80, 70, 200, 170},
        {"viewport extent halved",
         [](WmfWriter& m) {
             // SetViewportExt (0x020E) to 120 x 90, half the window, halves every coordinate: 160
             // becomes 80 and 140 becomes 70.
             m.record(0x020E, {90, 120});
         },
         20, 20, 80, 70},
        {"viewport extent scaled by a half",
         [](WmfWriter& m) {
             // ScaleViewportExt (0x0412) reversed: y times 1/2, then x times 1/2.
             m.record(0x0412, {2, 1, 2, 1});
         },
         20, 20, 80, 70},
        {"origin and extent",
         [](WmfWriter& m) {
             // Halve first, then shift: 40 / 2 + 40 = 60, 40 / 2 + 30 = 50, 160 / 2 + 40 = 120 and
             // 140 / 2 + 30 = 100.
             m.record(0x020E, {90, 120}).record(0x020D, {30, 40});
         },
         60, 50, 120, 100},
        {"origin restored with the drawing state",
         [](WmfWriter& m) {
             // SaveDC keeps origin (40, 30). The origin is then set to 0, and RestoreDC -1 brings
             // back (40, 30).
             m.record(0x020D, {30, 40}).record(0x001E, {}).record(0x020D, {0, 0}).record(0x0127, {-1});
         },
         80, 70, 200, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfWriter m;
        // Map mode 8 is anisotropic, the mode in which the viewport extent scales each axis on its
        // own.
        m.record(0x0103, {8}).window(0, 0, 240, 180);  // anisotropic
        c.viewport(m);
        m.no_pen().brush(0, kBlack).rectangle(40, 40, 160, 140);
        // 240 units at 96 units an inch on a 96-dot frame is one unit a pixel.
        const Bitmap b = convertwmf2bmp(m.placeable(0, 0, 240, 180, 96));
        ASSERT_EQ(b.width(), 240);
        ASSERT_EQ(b.height(), 180);
        EXPECT_EQ(b.pixel(c.x1 + 2, c.y1 + 2), kBlack);
        EXPECT_EQ(b.pixel(c.x2 - 3, c.y2 - 3), kBlack);
        EXPECT_EQ(b.pixel(c.x1 - 2, c.y1 + 2), kWhite);
        EXPECT_EQ(b.pixel(c.x2 + 1, c.y2 - 3), kWhite);
        EXPECT_EQ(b.pixel(c.x1 + 2, c.y1 - 2), kWhite);
        EXPECT_EQ(b.pixel(c.x2 - 3, c.y2 + 1), kWhite);
        // The exact area means nothing was drawn beyond the rectangle.
        EXPECT_EQ(count_not_white(b), (c.x2 - c.x1) * (c.y2 - c.y1));
    }
}

TEST(Wmf, FloodFillsPaintTheBrushOverTheirArea) {
    struct Case {
        std::string name;
        std::function<void(WmfWriter&)> fill;
        bool inside_red, outside_red;
    };
    const std::vector<Case> cases = {
        {"flood to a border from inside", [](WmfWriter& m) { m.flood(20, 20, kBlack); }, true, false},
        {"flood to a border from outside", [](WmfWriter& m) { m.flood(2, 2, kBlack); }, false, true},
        {"extended flood to a border", [](WmfWriter& m) { m.ext_flood(20, 20, kBlack, 0); }, true, false},
        {"extended flood of a surface", [](WmfWriter& m) { m.ext_flood(2, 2, kWhite, 1); }, false, true},
        {"surface flood on another colour does nothing", [](WmfWriter& m) { m.ext_flood(2, 2, kBlue, 1); },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfWriter m;
        // The black pen with a hollow brush draws only a black outline. The solid red brush
        // selected afterwards is what the floods paint with.
        m.window(0, 0, 60, 40).pen(0, 1, kBlack).brush(1, 0).rectangle(10, 10, 50, 30).brush(0, kRed);
        // A border flood fills from its point up to black: the inside from (20, 20), the outside
        // from (2, 2). A surface flood fills the white area around (2, 2) but does nothing on
        // blue, which is not the colour under that point.
        c.fill(m);
        const Bitmap b = convertwmf2bmp(m.bytes());
        EXPECT_EQ(b.pixel(30, 20) == kRed, c.inside_red);
        EXPECT_EQ(b.pixel(12, 12) == kRed, c.inside_red);
        EXPECT_EQ(b.pixel(2, 2) == kRed, c.outside_red);
        EXPECT_EQ(b.pixel(58, 38) == kRed, c.outside_red);
        EXPECT_EQ(b.pixel(10, 10), kBlack);  // the border stays
        EXPECT_EQ(b.pixel(49, 29), kBlack);
    }
}

TEST(Wmf, RegionRecordsDrawTheirRectangles) {
    // The region is two rectangles: (10,10)-(30,30) and (40,10)-(50,20).
    struct Case {
        std::string name;
        std::function<void(WmfWriter&, int region, int brush)> draw;
        std::uint32_t inside, edge, outside;  // colours at (20,20), at (10,15) and at (35,35)
    };
    const std::vector<Case> cases = {
        {"fill",
         [](WmfWriter& m, int r, int br) {
             // FillRgn (0x0228) paints with the region's own brush, red. PaintRgn (0x012B) uses
             // the selected blue brush instead.
             m.record(0x0228, {r, br});
         },
         kRed, kRed, kWhite},
        {"paint with the selected brush", [](WmfWriter& m, int r, int) { m.record(0x012B, {r}); }, kBlue,
         kBlue, kWhite},
        {"frame two pixels wide",
         [](WmfWriter& m, int r, int br) {
             // FrameRgn (0x0429): region, brush, then height and width 2. Only a 2-pixel border
             // turns red, so (20, 20) stays white.
             m.record(0x0429, {r, br, 2, 2});
         },
         kWhite, kRed, kWhite},
        {"invert", [](WmfWriter& m, int r, int) { m.record(0x012A, {r}); }, kBlack, kBlack, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfWriter m;
        m.window(0, 0, 60, 40);
        // Rows 10 to 20 hold runs 10..30 and 40..50; rows 20 to 30 hold 10..30 only. Each x2 is
        // excluded, so (30, 20) is white.
        const int region = m.region({{10, 20, 10, 30, 40, 50}, {20, 30, 10, 30}});
        // Object numbers so far: region 0, red brush 1. The pen and blue brush selected next take
        // 2 and 3.
        const int red = m.solid_brush(kRed);
        m.no_pen().brush(0, kBlue);
        c.draw(m, region, red);
        const Bitmap b = convertwmf2bmp(m.bytes());
        EXPECT_EQ(b.pixel(20, 20), c.inside);
        EXPECT_EQ(b.pixel(10, 15), c.edge);
        EXPECT_EQ(b.pixel(35, 35), c.outside);
        EXPECT_EQ(b.pixel(45, 11), c.edge);  // the second rectangle
        EXPECT_EQ(b.pixel(30, 20), kWhite);  // right of the first rectangle
        EXPECT_EQ(b.pixel(45, 25), kWhite);  // below the second
    }
}

TEST(Wmf, EndRecordWithParametersEndsTheMetafile) {
    WmfWriter m = solid(4, 2);
    // A record with function 0 and two parameters still ends play, so only the 2 x 2 rectangle is
    // drawn.
    m.rectangle(0, 0, 2, 2).record(0, {7, 7});
    std::string bytes = m.bytes();
    bytes.resize(bytes.size() - 6);  // drop the writer's own end record
    EXPECT_EQ(mask(convertwmf2bmp(bytes)), (std::vector<std::string>{"##..", "##.."}));
}

TEST(Wmf, DamagedFilesGiveClearMessages) {
    WmfWriter good = solid(10, 10);
    good.rectangle(1, 1, 5, 5).points(0x0324, {{0, 0}, {4, 0}, {4, 4}});
    const std::string bytes = good.bytes();
    struct Case {
        std::string name;
        std::string bytes;
        std::string message;
    };
    std::string lying = bytes;
    // Offset 18 is the low byte of the first record's size, right after the 18-byte header; 0x7F
    // makes it 127 words.
    lying[18] = '\x7F';  // the first record claims far more words than the file holds
    std::string many_points = bytes;
    // From the end: the 6-byte end record and the 20-byte polygon record; 6 bytes in lies the
    // point count.
    many_points[bytes.size() - 6 - 20 + 6] = 50;  // the polygon (record 8, 20 bytes) announces 50 points
    WmfWriter with_bitmap;
    with_bitmap.window(0, 0, 6, 5).stretch_dib(1, 1, 4, 4, {{kRed, kBlue}, {kBlack, kRed}});
    std::string tall_bitmap = with_bitmap.bytes();
    // 18 header bytes, 20 for the two window records, 6 for the StretchDIB record header, 22 for
    // its 11 words, then 8 bytes of DIB size and width: the low byte of the DIB height.
    tall_bitmap[18 + 20 + 6 + 22 + 8] = 100;  // the bitmap claims 100 rows and holds 2
    WmfWriter nested = solid(4, 4), balanced = solid(4, 4);
    for (int i = 0; i < 5000; ++i) nested.record(0x001E, {});
    for (int i = 0; i < 5000; ++i) balanced.record(0x001E, {}).record(0x0127, {-1});
    // 5000 saves each matched by a restore stay within bounds. The unmatched 5000 below must
    // exceed the 4096 limit.
    EXPECT_NO_THROW(convertwmf2bmp(balanced.bytes()));
    WmfWriter huge;
    huge.rectangle(0, 0, 1, 1);
    const std::vector<Case> cases = {
        {"not a metafile", "GIF89a and some more bytes here", "not a Windows metafile"},
        {"header only", bytes.substr(0, 10), "too short"},
        {"cut in a record", bytes.substr(0, bytes.size() - 9), "record 8 of the metafile claims 10 words"},
        {"no end record", bytes.substr(0, bytes.size() - 6), "record 9 is incomplete"},
        {"record size", lying, "claims"},
        {"point count", many_points, "too short for its points"},
        {"bitmap rows", tall_bitmap, "a bitmap inside the metafile cannot be read"},
        {"saved states", nested.bytes(), "more than 4096 times"},
        {"empty frame", huge.placeable(0, 0, 0, 100, 96), "frame is empty"},
        {"no units", huge.placeable(0, 0, 10, 10, 0), "0 units per inch"},
    };
    for (const auto& c : cases) {
        // Each case must throw an Error whose message contains the expected text. Returning
        // normally is a failure of its own.
        try {
            convertwmf2bmp(c.bytes);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// Frames longer than 8192 pixels are drawn smaller in proportion, the drawing with them.
TEST(Wmf, LargeFramesAreScaledDownToFit) {
    struct Case {
        std::string name;
        std::string bytes;
        int width, height;
    };
    WmfWriter window;  // the fuzzer's 104-byte kind: a window extent alone makes the frame
    // Height 10533 is scaled to 8192, and the width by the same ratio: 10492 x 8192 / 10533 is
    // about 8160.1, which becomes 8160.
    window.window(0, 0, 10492, 10533).no_pen().brush(0, kBlack).rectangle(0, 0, 5246, 5266);
    WmfWriter placed;
    placed.no_pen().brush(0, kBlack).rectangle(0, 0, 16000, 50);
    const std::vector<Case> cases = {
        {"window extent", window.bytes(), 8160, 8192},
        {"placeable box", placed.placeable(0, 0, 32000, 100, 96), 8192, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string note;
        const Bitmap b = convertwmf2bmp(c.bytes, &note);
        ASSERT_EQ(b.width(), c.width);
        ASSERT_EQ(b.height(), c.height);
        EXPECT_EQ(note,
                  "Metafile scaled down to " + std::to_string(c.width) + " x " + std::to_string(c.height));
        // The black rectangle covers the top left quarter (in width) of the frame.
        EXPECT_EQ(b.pixel(c.width / 4, c.height / 4), kBlack);
        // Both rectangles span half the frame's width (5246 of 10492 and 16000 of 32000), so the
        // colour changes at width / 2.
        EXPECT_EQ(b.pixel(c.width / 2 - 3, 0), kBlack);
        EXPECT_EQ(b.pixel(c.width / 2 + 3, 0), kWhite);
        EXPECT_EQ(b.pixel(c.width - 1, c.height - 1), kWhite);
    }
    // A frame within limits leaves the note as it was.
    std::string note = "unchanged";
    convertwmf2bmp(solid(20, 10).bytes(), &note);
    EXPECT_EQ(note, "unchanged");
}

}  // namespace
}  // namespace velkaro
