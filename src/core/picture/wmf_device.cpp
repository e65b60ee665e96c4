// libwmf's drawing call backs for lines, polygons and the box shapes, and the coordinate map
// from libwmf's device units onto the picture's pixels.
#include "core/picture/wmf_device.h"

#include <libwmf/defs.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/picture/wmf_shapes.h"

namespace velkaro {
namespace {

constexpr int kMapIsotropic = 7;
constexpr int kMapAnisotropic = 8;

// libwmf scales by the window's extent only in the two free map modes; in the fixed ones it turns
// the axis round when the window's extent is negative.
double signed_unit(const wmfDC* dc, bool vertical) {
    const double unit = vertical ? dc->pixel_height : dc->pixel_width;
    if (dc->map_mode == kMapIsotropic || dc->map_mode == kMapAnisotropic) return unit;
    return (vertical ? dc->Window.height : dc->Window.width) < 0 ? -unit : unit;
}

bool make_axis(const WmfFrame& f, const wmfDC* dc, const WmfViewport& vp, bool vertical, WmfAxis& a) {
    const double window = vertical ? dc->Window.Oy : dc->Window.Ox;
    const double full = vertical ? f.full_rows : f.full_columns;
    const double scale = (vertical ? f.rows : f.columns) / full;
    const double shift = (vertical ? vp.y : vp.x) * scale;
    double origin = 0, extent = 0;
    if (f.window_ext) {
        origin = window;
        extent = vertical ? dc->Window.height : dc->Window.width;
    } else if (f.placeable) {
        origin = f.window_org ? window : (vertical ? f.top : f.left);
        extent = vertical ? f.height : f.width;
    } else {
        // Nothing says where the frame is: it is the drawn extent, one device unit a pixel.
        a = {1, 0, vertical ? f.scan_top : f.scan_left, scale, shift};
        return true;
    }
    // The window maps onto the viewport, which is the frame unless the records size it in the free
    // map modes; the fixed modes ignore a viewport extent.
    double viewport = full;
    if (dc->map_mode == kMapIsotropic || dc->map_mode == kMapAnisotropic)
        viewport = vp.sized ? (vertical ? vp.height : vp.width) : full * (vertical ? vp.height : vp.width);
    a = {signed_unit(dc, vertical), window, origin, viewport / extent * scale, shift};
    return extent != 0 && a.unit != 0 && std::isfinite(a.unit) && std::isfinite(a.factor) && a.factor != 0;
}

// The viewport in force for the record libwmf has just read: the stream stands at its end.
WmfViewport viewport_now(wmfAPI* api) {
    const auto& changes = wmf_device(api).viewports;
    const long at = WMF_TELL(api);
    auto after = std::upper_bound(
        changes.begin(), changes.end(), at,
        [](long pos, const WmfViewportChange& c) { return pos < static_cast<long>(c.from); });
    return after == changes.begin() ? WmfViewport{} : std::prev(after)->viewport;
}

struct Mapper {
    WmfAxis x, y;
    PointD exact(wmfD_Coord d) const { return {x.pixel(d.x), y.pixel(d.y)}; }
    // Shapes are drawn from coordinates rounded to whole pixels, as GDI does.
    PointD corner(wmfD_Coord d) const {
        const PointD p = exact(d);
        return {std::floor(std::clamp(p.x, -1e9, 1e9) + 0.5), std::floor(std::clamp(p.y, -1e9, 1e9) + 0.5)};
    }
    PointD centre(wmfD_Coord d) const {
        const PointD p = corner(d);
        return {p.x + 0.5, p.y + 0.5};
    }
    double length(double device) const { return std::abs(device * x.per_device()); }
};

std::uint32_t colour(const wmfRGB& c) {
    return rgb(c.r, c.g, c.b);
}

ShapeStyle style_of(const WmfDevice& dev, const wmfDC* dc, const Mapper& m) {
    ShapeStyle s;
    if (const wmfBrush* b = dc->brush; b && b->lbStyle != BS_NULL) {
        s.brush = colour(b->lbColor);
        // Bitmap pattern brushes tile their pattern; hatches fill solid.
        for (const auto& bmp : dev.bitmaps)
            if (bmp.get() == b->bmp.data &&
                (b->lbStyle == BS_PATTERN || b->lbStyle == BS_DIBPATTERN || b->lbStyle == BS_DIBPATTERNPT))
                s.pattern = bmp.get();
    }
    if (const wmfPen* p = dc->pen; p && (p->lopnStyle & PS_STYLE_MASK) != PS_NULL) {
        s.pen = colour(p->lopnColor);
        // A pen wider than the picture paints no more than one as wide, only slower.
        const double widest = 2.0 * std::max(dev.frame.columns, dev.frame.rows) + 2;
        s.pen_width = std::max(1.0, std::floor(std::min(m.length(p->width), widest) + 0.5));
        // One-pixel pens keep the system's dash patterns; wider ones draw solid, as the system does.
        if (s.pen_width <= 1) switch (p->lopnStyle & PS_STYLE_MASK) {
                case PS_DASH:
                    s.dashes = {18, 6};
                    break;
                case PS_DOT:
                    s.dashes = {3, 3};
                    break;
                case PS_DASHDOT:
                    s.dashes = {9, 6, 3, 6};
                    break;
                case PS_DASHDOTDOT:
                    s.dashes = {9, 3, 3, 3, 3, 3};
                    break;
                default:
                    break;
            }
    }
    return s;
}

bool mapper(wmfAPI* api, const wmfDC* dc, Mapper& m) {
    return wmf_mapping(api, dc, m.x, m.y);
}

BoxD box_of(const Mapper& m, wmfD_Coord a, wmfD_Coord b) {
    const PointD p = m.corner(a), q = m.corner(b);
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

// The brush over a box of whole pixels, clipped to the picture.
void paint_brush_box(Bitmap& picture, const BoxD& b, const ShapeStyle& s) {
    const int y1 = static_cast<int>(std::max(b.y1, 0.0)),
              y2 = static_cast<int>(std::min(b.y2, double(picture.height())));
    for (int y = y1; y < y2; ++y)
        paint_brush_run(picture, y, static_cast<int>(b.x1), static_cast<int>(b.x2), s);
}

bool empty(const BoxD& b) {
    return b.x1 == b.x2 || b.y1 == b.y2;
}

FillRule rule_of(const wmfDC* dc) {
    return dc->polyfillmode == WINDING ? FillRule::winding : FillRule::alternate;
}

void fill_and_outline(WmfDevice& dev, const wmfDC* dc, const Mapper& m,
                      const std::vector<std::vector<PointD>>& rings) {
    const ShapeStyle s = style_of(dev, dc, m);
    if (s.brush)
        polygon_spans(rings, rule_of(dc), dev.picture.width(), dev.picture.height(),
                      [&](int y, int a, int b) { paint_brush_run(dev.picture, y, a, b, s); });
    for (const auto& ring : rings) {
        std::vector<PointD> centres;
        for (const PointD& p : ring) centres.push_back({p.x + 0.5, p.y + 0.5});
        paint_path(dev.picture, centres, true, s);
    }
}

std::vector<PointD> corners(const Mapper& m, const wmfD_Coord* pts, std::size_t n) {
    std::vector<PointD> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(m.corner(pts[i]));
    return out;
}

void draw_line(wmfAPI* api, wmfDrawLine_t* l) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        Mapper m;
        if (mapper(api, l->dc, m))
            paint_path(dev.picture, {m.centre(l->from), m.centre(l->to)}, false, style_of(dev, l->dc, m));
    });
}

void poly_line(wmfAPI* api, wmfPolyLine_t* pl) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        Mapper m;
        if (!mapper(api, pl->dc, m) || pl->pt == nullptr) return;
        std::vector<PointD> path;
        for (std::size_t i = 0; i < pl->count; ++i) path.push_back(m.centre(pl->pt[i]));
        paint_path(dev.picture, path, false, style_of(dev, pl->dc, m));
    });
}

void draw_polygon(wmfAPI* api, wmfPolyLine_t* pl) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        Mapper m;
        if (mapper(api, pl->dc, m) && pl->pt != nullptr)
            fill_and_outline(dev, pl->dc, m, {corners(m, pl->pt, pl->count)});
    });
}

void draw_polypolygon(wmfAPI* api, wmfPolyPoly_t* pp) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        Mapper m;
        if (!mapper(api, pp->dc, m) || pp->pt == nullptr || pp->count == nullptr) return;
        std::vector<std::vector<PointD>> rings;
        for (std::size_t i = 0; i < pp->npoly; ++i)
            if (pp->pt[i] != nullptr) rings.push_back(corners(m, pp->pt[i], pp->count[i]));
        fill_and_outline(dev, pp->dc, m, rings);
    });
}

void draw_rectangle(wmfAPI* api, wmfDrawRectangle_t* r) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        Mapper m;
        if (!mapper(api, r->dc, m)) return;
        const BoxD b = box_of(m, r->TL, r->BR);
        if (empty(b)) return;
        const double cw = std::abs(r->width * m.x.per_device()), ch = std::abs(r->height * m.y.per_device());
        paint_closed_shape(dev.picture, round_rect_outline(b, cw, ch, 0), round_rect_outline(b, cw, ch, 0.5),
                           style_of(dev, r->dc, m));
    });
}

void draw_ellipse(wmfAPI* api, wmfDrawArc_t* a) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        Mapper m;
        if (!mapper(api, a->dc, m)) return;
        const BoxD b = box_of(m, a->TL, a->BR);
        if (!empty(b))
            paint_closed_shape(dev.picture, ellipse_outline(b, 0), ellipse_outline(b, 0.5),
                               style_of(dev, a->dc, m));
    });
}

enum class ArcKind { arc, chord, pie };

// libwmf gives the arc's end points as device offsets from the centre, its `end` holding the
// record's start point and `start` the record's end point; the arc runs counterclockwise on screen
// from the ray through the record's start to the ray through its end.
void draw_any_arc(wmfAPI* api, wmfDrawArc_t* a, ArcKind kind) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        Mapper m;
        if (!mapper(api, a->dc, m)) return;
        const BoxD b = box_of(m, a->TL, a->BR);
        if (empty(b)) return;
        const double rx = (b.x2 - b.x1) / 2, ry = (b.y2 - b.y1) / 2;
        const auto angle = [&](wmfD_Coord d) {
            return std::atan2(d.y * m.y.per_device() / ry, d.x * m.x.per_device() / rx);
        };
        const double from = angle(a->end);
        double sweep = angle(a->start) - from;
        while (sweep >= 0) sweep -= 2 * std::numbers::pi;
        const ShapeStyle s = style_of(dev, a->dc, m);
        if (kind == ArcKind::arc) {
            paint_path(dev.picture, ellipse_arc(b, 0.5, from, sweep), false, s);
            return;
        }
        std::vector<PointD> outline, pen;
        if (kind == ArcKind::pie) {
            outline.push_back({(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2});
            pen = outline;
        }
        const auto rim = ellipse_arc(b, 0, from, sweep), pen_rim = ellipse_arc(b, 0.5, from, sweep);
        outline.insert(outline.end(), rim.begin(), rim.end());
        pen.insert(pen.end(), pen_rim.begin(), pen_rim.end());
        paint_closed_shape(dev.picture, outline, pen, s);
    });
}

void draw_arc(wmfAPI* api, wmfDrawArc_t* a) {
    draw_any_arc(api, a, ArcKind::arc);
}
void draw_chord(wmfAPI* api, wmfDrawArc_t* a) {
    draw_any_arc(api, a, ArcKind::chord);
}
void draw_pie(wmfAPI* api, wmfDrawArc_t* a) {
    draw_any_arc(api, a, ArcKind::pie);
}

void draw_pixel(wmfAPI* api, wmfDrawPixel_t* p) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        Mapper m;
        if (!mapper(api, p->dc, m)) return;
        const PointD c = m.corner(p->pt);
        dev.picture.set_pixel(static_cast<int>(c.x), static_cast<int>(c.y), colour(p->color));
    });
}

// Pattern fills of a rectangle; other raster operations leave the picture alone.
void rop_draw(wmfAPI* api, wmfROP_Draw_t* r) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        Mapper m;
        if (!mapper(api, r->dc, m)) return;
        const BoxD b = box_of(m, r->TL, r->BR);
        const int x1 = static_cast<int>(b.x1), y1 = static_cast<int>(b.y1);
        const int x2 = static_cast<int>(b.x2), y2 = static_cast<int>(b.y2);
        const ShapeStyle s = style_of(dev, r->dc, m);
        switch (r->ROP) {
            case PATCOPY:
                paint_brush_box(dev.picture, b, s);
                break;
            case BLACKNESS:
                fill_rect(dev.picture, x1, y1, x2, y2, kBlack);
                break;
            case WHITENESS:
                fill_rect(dev.picture, x1, y1, x2, y2, kWhite);
                break;
            case DSTINVERT:
                invert_rect(dev.picture, x1, y1, x2, y2);
                break;
            default:
                break;
        }
    });
}

// Paints the region with the brush, or inverts it for the records that ask for that.
void region_paint(wmfAPI* api, wmfPolyRectangle_t* r) {
    wmf_guarded(api, [&](WmfDevice& dev) {
        Mapper m;
        if (!mapper(api, r->dc, m) || r->TL == nullptr || r->BR == nullptr) return;
        const long at = WMF_TELL(api);
        if (at >= 0 &&
            std::binary_search(dev.inverting.begin(), dev.inverting.end(), static_cast<std::size_t>(at))) {
            const auto inside = wmf_region_mask(api, r);
            auto& px = dev.picture.pixels();
            for (std::size_t i = 0; i < inside.size(); ++i)
                if (inside[i]) px[i] ^= 0xFFFFFF;
            return;
        }
        const ShapeStyle s = style_of(dev, r->dc, m);
        if (!s.brush) return;
        for (unsigned i = 0; i < r->count; ++i)
            paint_brush_box(dev.picture, box_of(m, r->TL[i], r->BR[i]), s);
    });
}

}  // namespace

double WmfAxis::pixel(double device) const {
    // Logical coordinates are whole numbers; snapping removes libwmf's single-precision noise.
    const double logical = std::round((device / unit + window) * 64) / 64;
    return (logical - origin) * factor + shift;
}

bool wmf_mapping(wmfAPI* api, const wmfDC* dc, WmfAxis& x, WmfAxis& y) {
    if (dc == nullptr) return false;
    const WmfFrame& frame = wmf_device(api).frame;
    const WmfViewport vp = viewport_now(api);
    if (!make_axis(frame, dc, vp, false, x) || !make_axis(frame, dc, vp, true, y)) return false;
    // The isotropic mode keeps units square: the larger scale shrinks to the smaller.
    if (dc->map_mode == kMapIsotropic && (frame.window_ext || frame.placeable)) {
        const double m = std::min(std::abs(x.factor), std::abs(y.factor));
        x.factor = std::copysign(m, x.factor);
        y.factor = std::copysign(m, y.factor);
    }
    return true;
}

WmfDevice& wmf_device(wmfAPI* api) {
    return *static_cast<WmfDevice*>(api->device_data);
}

void wmf_device_functions(wmfAPI* api) {
    auto* f = static_cast<wmfFunctionReference*>(api->function_reference);
    f->draw_pixel = draw_pixel;
    f->draw_pie = draw_pie;
    f->draw_chord = draw_chord;
    f->draw_arc = draw_arc;
    f->draw_ellipse = draw_ellipse;
    f->draw_line = draw_line;
    f->poly_line = poly_line;
    f->draw_polygon = draw_polygon;
    f->draw_polypolygon = draw_polypolygon;
    f->draw_rectangle = draw_rectangle;
    f->rop_draw = rop_draw;
    f->bmp_draw = wmf_bmp_draw;
    f->bmp_read = wmf_bmp_read;
    f->bmp_free = wmf_bmp_free;
    f->draw_text = wmf_draw_text;
    f->region_paint = region_paint;
    f->region_clip = wmf_region_clip;
    wmf_flood_functions(f);
}

}  // namespace velkaro
