// Layers of the 3D window as vertex and colour arrays, and the strips of the cached toolpath.
#include "core/preview/scene.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velkaro {

// xyz and rgb grow by three floats together, so vertex v's colour is always at rgb[3v..3v+2].
void Layer::add(float x, float y, float z, Rgb c) {
    xyz.insert(xyz.end(), {x, y, z});
    rgb.insert(rgb.end(), {c.r, c.g, c.b});
}

std::array<float, 3> Layer::drawn_at(std::size_t v) const {
    std::array<float, 3> out;
    for (int k = 0; k < 3; ++k)
        out[k] =
            xyz[v * 3 + k] * static_cast<float>(transform.scale[k]) + static_cast<float>(transform.offset[k]);
    return out;
}

// All three axes share skalag, so the model is never stretched unevenly; the offset is przesun.
Transform model_transform(const Geometry& g) {
    return {{g.skalag, g.skalag, g.skalag}, {g.przesun.x, g.przesun.y, g.przesun.z}};
}

namespace {

constexpr Rgb kWhite{1, 1, 1};

// A model point; the layer's model_transform places it.
template <class Point>
void add_mapped(Layer& l, const Point& p, Rgb c) {
    // Coordinates go in unscaled; the layer's transform applies skalag and przesun when drawing.
    l.add(p.x, p.y, p.z, c);
}

void line(Layer& l, double x1, double y1, double z1, double x2, double y2, double z2, Rgb c) {
    l.add(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(z1), c);
    l.add(static_cast<float>(x2), static_cast<float>(y2), static_cast<float>(z2), c);
}

Rgb typ_colour(std::uint8_t typ, Rgb current) {
    if (typ == kTypRapid) return kRapidBlue;
    if (typ == kTypFeed) return kFeedRed;
    return current;
}

}  // namespace

// The endpoints are premultiplied by skalag and the transform stays at identity, so the axes
// ignore przesun. The loop for k = 0..10 puts ticks at each tenth of every axis, 0.01 long.
Layer axes_layer(const Geometry& g) {
    Layer l;
    const double s = g.skalag, X = g.pmax.x * s, Y = g.pmax.y * s, Z = g.pmax.z * s;
    line(l, 0, 0, 0, X, 0, 0, {0.5f, 0.1f, 0.1f});
    line(l, 0, 0, 0, 0, Y, 0, {0.1f, 0.5f, 0.1f});
    line(l, 0, 0, 0, 0, 0, Z, {0.1f, 0.1f, 0.5f});
    line(l, 0, 0, 0, s, 0, 0, kWhite);
    line(l, 0, 0, 0, 0, s, 0, kWhite);
    line(l, 0, 0, 0, 0, 0, s, kWhite);
    for (int k = 0; k <= 10; ++k) {
        const double f = k / 10.0;
        line(l, X * f, 0, 0, X * f, 0, 0.01, kWhite);
        line(l, 0, Y * f, 0, 0, Y * f, 0.01, kWhite);
        line(l, 0, 0, Z * f, 0.01, 0, Z * f, kWhite);
    }
    const Rgb c = kAxisLetters;
    // The X is drawn as two crossing strokes just past the X axis end.
    line(l, X, 0.05, 0, X + 0.05, -0.05, 0, c);
    line(l, X + 0.05, 0.05, 0, X, -0.05, 0, c);
    // The Y is two strokes meeting at Y + 0.09, with a stem down to Y + 0.05.
    line(l, -0.03, Y + 0.13, 0, 0, Y + 0.09, 0, c);
    line(l, 0.03, Y + 0.13, 0, 0, Y + 0.09, 0, c);
    line(l, 0, Y + 0.09, 0, 0, Y + 0.05, 0, c);
    // The Z is a top bar, a diagonal and a bottom bar, all at height Z + 0.05.
    const double z = Z + 0.05;
    line(l, -0.05, 0.05, z, 0.05, 0.05, z, c);
    line(l, 0.05, 0.05, z, -0.05, -0.05, z, c);
    line(l, -0.05, -0.05, z, 0.05, -0.05, z, c);
    return l;
}

Layer cloud_layer(const Geometry& g) {
    Layer l;
    l.primitive = Primitive::points;
    l.transform = model_transform(g);
    l.xyz.reserve(g.tabl_plt3d.size() * 3);
    l.rgb.reserve(g.tabl_plt3d.size() * 3);
    for (const pktstl& p : g.tabl_plt3d) add_mapped(l, p, kCloudGreen);
    return l;
}

namespace {

// One point per cell, row i from 0 and column j from 0, at (j, i) × coile, drawn scaled by s and
// shifted by the offset; `cell` gives the cell's z and colour.
template <class CellZ>
Layer picture_points(const PixelTable& pixels, double coile, CellZ cell) {
    Layer l;
    l.primitive = Primitive::points;
    // The width is widened to size_t before multiplying, so a large picture cannot overflow int.
    const std::size_t n = static_cast<std::size_t>(pixels.width()) * pixels.height();
    l.xyz.reserve(n * 3);
    l.rgb.reserve(n * 3);
    for (int i = 0; i < pixels.height(); ++i)
        for (int j = 0; j < pixels.width(); ++j) {
            const auto [z, c] = cell(j, i);
            // Column j becomes X and row i becomes Y, both times coile. For example, with coile
            // 0.5, cell (j 4, i 2) lands at (2, 1).
            l.add(static_cast<float>(j * coile), static_cast<float>(i * coile), static_cast<float>(z), c);
        }
    return l;
}

// The bmp plane sits 0.1 above the offset; the relief is lowered by 0.1 through its offset, in
// view units.
constexpr double kPrzesunZObr = 0.1;
constexpr double kPrzesunZ3d = -0.1;

}  // namespace

Layer bmp_layer(const PixelTable& pixels, double coile, const Geometry& g) {
    Layer l = picture_points(pixels, coile, [&](int j, int i) {
        // Dividing by 256, not 255, keeps the grey below 1: jasnosc 255 gives about 0.996.
        const float grey = static_cast<float>(pixels.at(j, i).jasnosc / 256.0);
        return std::pair{kPrzesunZObr, Rgb{grey, grey, grey}};
    });
    // The plane keeps its height whatever the scale.
    l.transform = model_transform(g);
    l.transform.scale[2] = 1;
    return l;
}

Layer p3d_layer(const PixelTable& pixels, double coile, const Geometry& g) {
    // Row i reads picture row top - i. With a height of 100, i 99 reads row 0, so the picture's
    // top row gets the largest Y.
    const int top = pixels.height() - 1;
    Layer l = picture_points(pixels, coile, [&](int j, int i) {
        return std::pair{pixels.at(j, top - i).glebokosc, kLightGreen};
    });
    l.transform = model_transform(g);
    // The shift is added to the offset after scaling, so skalag does not change it.
    l.transform.offset[2] += kPrzesunZ3d;
    return l;
}

Layer mesh_layer(const Geometry& g) {
    Layer l;
    l.primitive = Primitive::triangles;
    l.transform = model_transform(g);
    // Each triangle adds three vertices, and each gets the facet normal vn, so normals stays the
    // same length as xyz.
    for (const vertstlv& t : g.tabltrk) {
        for (const pktstl* v : {&t.v1, &t.v2, &t.v3}) {
            add_mapped(l, *v, kMeshBlue);
            l.normals.insert(l.normals.end(), {t.vn.x, t.vn.y, t.vn.z});
        }
    }
    return l;
}

// The checks run from the layer drawn last before the toolpath backwards: mesh, then P3D, then
// bmp, then cloud, then axis grey. For bmp this is the colour of cell (width - 1, height - 1), the
// last vertex picture_points adds. The picture counts only when both sizes are above zero.
Rgb colour_before_toolpath(const SceneInput& in) {
    const bool picture = in.pixels.width() > 0 && in.pixels.height() > 0;
    if (!in.g.tabltrk.empty()) return kMeshBlue;
    if (in.p3d && picture) return kLightGreen;
    if (in.bmp && picture) {
        const float grey =
            static_cast<float>(in.pixels.at(in.pixels.width() - 1, in.pixels.height() - 1).jasnosc / 256.0);
        return {grey, grey, grey};
    }
    if (!in.g.tabl_plt3d.empty()) return kCloudGreen;
    return kAxisLetters;
}

Layer toolpath_layer(const Geometry& g, const DrawRange& r, Rgb entering) {
    Layer l;
    l.transform = model_transform(g);
    if (!r.any) return l;
    const Ttabl_cnc& t = g.tabl_cnc;
    Rgb current = entering;
    // The range is inclusive; r.b must lie inside the table, as draw_range gives it.
    for (int i = r.a; i <= r.b; ++i) {
        const pkt_cnc& p = t[static_cast<std::size_t>(i)];
        // A jump point gets no segment into it and leaves current unchanged, so the line breaks
        // there.
        if (p.typ >= kTypJump) continue;
        current = typ_colour(p.typ, current);
        // The start is the previous point even when that is a jump point, so the segment after a
        // jump starts from it. Point 0 pairs with itself as a zero-length segment.
        add_mapped(l, t[static_cast<std::size_t>(i > 0 ? i - 1 : 0)].p1, current);
        add_mapped(l, p.p1, current);
    }
    return l;
}

Layer position_segment(const Geometry& g, const DrawRange& r) {
    Layer l;
    l.transform = model_transform(g);
    if (!r.any) return l;
    const std::size_t i = static_cast<std::size_t>(r.position);
    // Unlike toolpath_layer, this does not skip jump points; position 0 pairs with itself.
    add_mapped(l, g.tabl_cnc[i > 0 ? i - 1 : 0].p1, kLightGreen);
    add_mapped(l, g.tabl_cnc[i].p1, kLightGreen);
    return l;
}

Layer position_point(const Geometry& g, const DrawRange& r) {
    Layer l;
    l.primitive = Primitive::points;
    l.transform = model_transform(g);
    if (r.any) add_mapped(l, g.tabl_cnc[static_cast<std::size_t>(r.position)].p1, kPositionWhite);
    return l;
}

Layer light_marker(const Camera& c) {
    Layer l;
    const double x = c.LightPosition[0], y = c.LightPosition[1], z = c.LightPosition[2];
    line(l, x - 0.05, y, z, x + 0.05, y, z, kLightMarker);
    line(l, x, y - 0.05, z, x, y + 0.05, z, kLightMarker);
    line(l, x, y, z - 0.05, x, y, z + 0.05, kLightMarker);
    return l;
}

Rgb depth_colour(double t) {
    // Eleven samples of the viridis ramp, even in lightness, joined by straight lines.
    static constexpr Rgb kRamp[] = {
        {0.267f, 0.004f, 0.329f}, {0.282f, 0.141f, 0.459f}, {0.255f, 0.267f, 0.529f},
        {0.208f, 0.373f, 0.553f}, {0.165f, 0.471f, 0.557f}, {0.129f, 0.569f, 0.549f},
        {0.133f, 0.659f, 0.518f}, {0.267f, 0.749f, 0.439f}, {0.478f, 0.820f, 0.318f},
        {0.741f, 0.875f, 0.149f}, {0.992f, 0.906f, 0.145f}};
    constexpr int last = static_cast<int>(std::size(kRamp)) - 1;
    // NaN counts as 0. t is clamped and spread over the ten gaps between the samples.
    const double x = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0) * last;
    // i is capped at 9, so t = 1 gives i 9 and f 1: exactly the last sample. For example, t 0.25
    // gives x 2.5, i 2 and f 0.5, halfway between samples 2 and 3.
    const int i = std::min(static_cast<int>(x), last - 1);
    const float f = static_cast<float>(x - i);
    const Rgb& a = kRamp[i];
    const Rgb& b = kRamp[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

ToolpathCache build_toolpath_cache(const Ttabl_cnc& table) {
    ToolpathCache c;
    bool set = false;
    Rgb current;
    // The range starts from point 0, so an empty table keeps z_low and z_high at 0.
    if (!table.empty()) c.z_low = c.z_high = table[0].p1.z;
    for (std::size_t i = 0; i < table.size(); ++i) {
        c.z_low = std::min(c.z_low, table[i].p1.z);
        c.z_high = std::max(c.z_high, table[i].p1.z);
        const std::uint8_t typ = table[i].typ;
        if (typ >= kTypJump) {
            c.gaps.push_back(static_cast<int>(i));
        } else if (typ != kTypUnmarked) {
            const Rgb colour = typ_colour(typ, current);
            // An entry is added only for the first coloured point or a change of colour. For
            // example, the types rapid, feed, feed, rapid add starts at 0, 1 and 3.
            if (!set || !(colour == current)) {
                c.colour_starts.push_back(static_cast<int>(i));
                c.colours.push_back(colour);
            }
            current = colour;
            set = true;
        }
    }
    return c;
}

std::vector<Strip> toolpath_strips(const Ttabl_cnc& table, const ToolpathCache& cache, const DrawRange& r,
                                   Rgb entering) {
    std::vector<Strip> strips;
    if (!r.any || r.a > r.b) return strips;
    // Segments into points before k take the colour the toolpath starts with.
    int k = r.a;
    while (k <= r.b && table[static_cast<std::size_t>(k)].typ != kTypRapid &&
           table[static_cast<std::size_t>(k)].typ != kTypFeed)
        ++k;
    const auto& starts = cache.colour_starts;
    // The colour of the segment into point i, for i at or after k.
    const auto colour_at = [&](int i) {
        const auto it = std::upper_bound(starts.begin(), starts.end(), i);
        return cache.colours[static_cast<std::size_t>(it - starts.begin() - 1)];
    };
    const auto emit = [&](int first, int last) {  // a strip over points first..last
        // A strip over first..last draws the segments into first + 1..last; fewer than two points
        // draws nothing.
        if (last <= first) return;
        if (first < k - 1) strips.push_back({first, std::min(last, k - 1) - first + 1, entering, false});
        int from = std::max(first, k - 1);
        auto change = std::upper_bound(starts.begin(), starts.end(), from + 1);
        for (; change != starts.end() && *change <= last; ++change) {
            // A change at c colours the segment into c, so the strip ends at c - 1 and the next
            // begins there, sharing that vertex. For example, with from 0, last 10 and a change at
            // 5, the strips are {0, 5} and {4, 7}.
            if (*change - 1 > from) strips.push_back({from, *change - from, colour_at(from + 1), false});
            from = *change - 1;
        }
        if (last > from) strips.push_back({from, last - from + 1, colour_at(from + 1), false});
    };
    // Point 0's self segment takes entering when table[0] is not rapid or feed, as
    // toolpath_layer's current would.
    if (r.a == 0 && table[0].typ < kTypJump) strips.push_back({0, 1, k > 0 ? entering : colour_at(0), true});
    // Starting one point early draws the segment into r.a. This is skipped at 0 and at a jump
    // point, which gets no segment into it.
    int start = (r.a == 0 || table[static_cast<std::size_t>(r.a)].typ >= kTypJump) ? r.a : r.a - 1;
    // A gap at r.a is already handled by start, so the search begins above it. Each gap ends a
    // strip at gap - 1 and starts the next at the gap point.
    auto gap = std::upper_bound(cache.gaps.begin(), cache.gaps.end(), r.a);
    for (; gap != cache.gaps.end() && *gap <= r.b; ++gap) {
        emit(start, *gap - 1);
        start = *gap;
    }
    emit(start, r.b);
    return strips;
}

}  // namespace velkaro
