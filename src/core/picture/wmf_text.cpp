// Text of a metafile: libwmf's font layer picks the FreeType face for the record's font, and the
// glyph outlines are filled straight onto the picture with FreeType's anti-aliased rasteriser,
// clipped to the picture so no glyph bitmap is ever allocated.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <libwmf/font.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/io/late_library.h"
#include "core/picture/wmf_device.h"

namespace velkaro {
namespace {

/// The functions of FreeType the text drawing calls: the same library libwmf opened with it.
struct FreeType {
    decltype(&::FT_Get_Char_Index) FT_Get_Char_Index;
    decltype(&::FT_Set_Charmap) FT_Set_Charmap;
    decltype(&::FT_Set_Char_Size) FT_Set_Char_Size;
    decltype(&::FT_Select_Charmap) FT_Select_Charmap;
    decltype(&::FT_Set_Transform) FT_Set_Transform;
    decltype(&::FT_Load_Glyph) FT_Load_Glyph;
    decltype(&::FT_Outline_Transform) FT_Outline_Transform;
    decltype(&::FT_Outline_Translate) FT_Outline_Translate;
    decltype(&::FT_Outline_Render) FT_Outline_Render;
};

const FreeType& freetype() {
    static LateLibrary library(VELKARO_FREETYPE_SONAME);
    static const FreeType functions{VELKARO_LATE_FUNCTION(library, FT_Get_Char_Index),
                                    VELKARO_LATE_FUNCTION(library, FT_Set_Charmap),
                                    VELKARO_LATE_FUNCTION(library, FT_Set_Char_Size),
                                    VELKARO_LATE_FUNCTION(library, FT_Select_Charmap),
                                    VELKARO_LATE_FUNCTION(library, FT_Set_Transform),
                                    VELKARO_LATE_FUNCTION(library, FT_Load_Glyph),
                                    VELKARO_LATE_FUNCTION(library, FT_Outline_Transform),
                                    VELKARO_LATE_FUNCTION(library, FT_Outline_Translate),
                                    VELKARO_LATE_FUNCTION(library, FT_Outline_Render)};
    return functions;
}

// Windows-1252 characters 0x80..0x9F (0 where the code page has none); other bytes are Latin-1.
constexpr std::array<char16_t, 32> kCp1252 = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                              0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t unicode_of(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kCp1252[c - 0x80] : c;
}

// The glyph of a text byte: its Windows-1252 character in the face's Unicode map, else the byte
// itself in any other map the face has (symbol fonts code their glyphs by byte).
FT_UInt glyph_of(FT_Face face, unsigned char c) {
    FT_CharMap unicode = face->charmap;
    FT_UInt glyph = unicode != nullptr ? freetype().FT_Get_Char_Index(face, unicode_of(c)) : 0;
    for (int i = 0; glyph == 0 && i < face->num_charmaps; ++i) {
        if (face->charmaps[i] == unicode || freetype().FT_Set_Charmap(face, face->charmaps[i]) != 0) continue;
        glyph = freetype().FT_Get_Char_Index(face, c);
    }
    if (unicode != nullptr) freetype().FT_Set_Charmap(face, unicode);
    return glyph;
}

struct Ink {
    Bitmap* picture;
    std::uint32_t colour;
};

void blend_spans(int y, int count, const FT_Span* spans, void* user) {
    const Ink& ink = *static_cast<Ink*>(user);
    for (int i = 0; i < count; ++i) {
        const unsigned a = spans[i].coverage;
        for (int x = spans[i].x; x < spans[i].x + spans[i].len; ++x) {
            const std::uint32_t under = ink.picture->pixel(x, y);
            if (under == kOutsideColour) continue;
            std::uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const unsigned c = (ink.colour >> shift) & 0xFF, d = (under >> shift) & 0xFF;
                out |= ((c * a + d * (255 - a) + 127) / 255) << shift;
            }
            ink.picture->set_pixel(x, y, out);
        }
    }
}

FT_Fixed fixed(double v) {
    return static_cast<FT_Fixed>(std::lround(v * 65536));
}

// Draws one string with its baseline starting at `pen` (pixels), turned by `angle` radians
// counterclockwise on screen.
void draw_string(Bitmap& picture, FT_Face face, const char* text, PointD pen, double height, double ratio,
                 double angle, std::uint32_t colour) {
    if (freetype().FT_Set_Char_Size(face, std::lround(height * ratio * 64), std::lround(height * 64), 72,
                                    72) != 0)
        return;
    freetype().FT_Select_Charmap(face, FT_ENCODING_UNICODE);  // keeps the face's own map where there is none
    FT_Matrix turn = {fixed(std::cos(angle)), fixed(-std::sin(angle)), fixed(std::sin(angle)),
                      fixed(std::cos(angle))};
    freetype().FT_Set_Transform(face, &turn, nullptr);
    FT_Matrix flip = {0x10000, 0, 0, -0x10000};  // outlines grow upwards, picture rows downwards
    Ink ink{&picture, colour};
    FT_Raster_Params params{};
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = blend_spans;
    params.user = &ink;
    params.clip_box = {0, 0, picture.width(), picture.height()};
    const double reach = 4.0 * (picture.width() + picture.height() + height);
    for (const char* c = text; *c != '\0'; ++c) {
        if (std::abs(pen.x) > reach || std::abs(pen.y) > reach) break;
        const FT_UInt glyph = glyph_of(face, static_cast<unsigned char>(*c));
        if (freetype().FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            freetype().FT_Outline_Transform(&slot->outline, &flip);
            freetype().FT_Outline_Translate(&slot->outline, std::lround(pen.x * 64), std::lround(pen.y * 64));
            freetype().FT_Outline_Render(slot->library, &slot->outline, &params);
        }
        pen.x += slot->advance.x / 64.0;
        pen.y -= slot->advance.y / 64.0;
    }
    freetype().FT_Set_Transform(face, nullptr, nullptr);
}

}  // namespace

void wmf_draw_text(wmfAPI* api, wmfDrawText_t* text) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        WmfAxis ax, ay;
        if (text->str == nullptr || !wmf_mapping(api, text->dc, ax, ay) || text->dc->font == nullptr) return;
        FT_Face face = WMF_FONT_FTFACE(text->dc->font);
        const double height = std::abs(text->font_height * ay.per_device());
        const double ratio = text->font_ratio > 0 && text->font_ratio < 100 ? text->font_ratio : 1.0;
        if (face == nullptr || !(height >= 1) || height > 1e5) return;
        const double angle = text->dc->font->lfEscapement / 10.0 * std::numbers::pi / 180;
        draw_string(dev.picture, face, text->str, {ax.pixel(text->pt.x), ay.pixel(text->pt.y)}, height, ratio,
                    angle, rgb(text->dc->textcolor.r, text->dc->textcolor.g, text->dc->textcolor.b));
    });
}

}  // namespace velkaro
