// Building the carved mesh: pick a cell for each vertex, then normals from the picked heights and
// two triangles for each square of four vertices.
#include "core/preview/carved_mesh.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

namespace {

// How far a deviation colour (deviation_colour) lies from "on the target": a gouge is full red
// and a material left full blue, each paler the nearer it is; gouges rank above material left.
int colour_weight(std::uint32_t c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    if (r == 255 && b < 255) return 512 - g;
    if (b == 255 && r < 255) return 256 - g;
    return 0;
}

// The vertices' cells along one axis of `cells`: every step-th, and the last.
std::vector<int> picks(int cells, int step) {
    std::vector<int> at;
    for (int i = 0; i < cells; i += step) at.push_back(i);
    if (at.back() != cells - 1) at.push_back(cells - 1);
    return at;
}

}  // namespace

CarvedMesh carved_mesh(const CarvedLayer& layer, std::size_t max_vertices) {
    CarvedMesh m;
    const HeightField& f = layer.sim.field;
    if (f.width() < 2 || f.height() < 2) return m;
    const double cells = static_cast<double>(f.width()) * f.height();
    m.step = std::max(1, static_cast<int>(std::ceil(std::sqrt(cells / static_cast<double>(max_vertices)))));
    const std::vector<int> cols = picks(f.width(), m.step), rows = picks(f.height(), m.step);
    const int w = static_cast<int>(cols.size()), h = static_cast<int>(rows.size());
    const bool coloured = !layer.colours.empty();
    const auto n = static_cast<std::size_t>(w) * h;
    std::vector<float> z(n);
    if (coloured) m.colours.resize(n);
    for (int b = 0; b < h; ++b)
        for (int a = 0; a < w; ++a) {
            int pi = cols[a], pj = rows[b];
            if (coloured) {
                // The block's cell farthest off the target stands for it.
                int best = -1;
                const int i_end = std::min(cols[a] + m.step, f.width()),
                          j_end = std::min(rows[b] + m.step, f.height());
                for (int j = rows[b]; j < j_end; ++j)
                    for (int i = cols[a]; i < i_end; ++i) {
                        const int weight =
                            colour_weight(layer.colours[static_cast<std::size_t>(j) * f.width() + i]);
                        if (weight > best) {
                            best = weight;
                            pi = i;
                            pj = j;
                        }
                    }
                m.colours[static_cast<std::size_t>(b) * w + a] =
                    layer.colours[static_cast<std::size_t>(pj) * f.width() + pi];
            }
            z[static_cast<std::size_t>(b) * w + a] = f.at(pi, pj);
        }
    m.xyz.reserve(n * 3);
    m.normals.reserve(n * 3);
    for (int b = 0; b < h; ++b)
        for (int a = 0; a < w; ++a) {
            // Slopes to the neighbouring vertices, one-sided at the border.
            const int a0 = std::max(a - 1, 0), a1 = std::min(a + 1, w - 1);
            const int b0 = std::max(b - 1, 0), b1 = std::min(b + 1, h - 1);
            const auto at = [&](int x, int y) { return z[static_cast<std::size_t>(y) * w + x]; };
            const double dx = (at(a1, b) - at(a0, b)) / (f.x(cols[a1]) - f.x(cols[a0]));
            const double dy = (at(a, b1) - at(a, b0)) / (f.y(rows[b1]) - f.y(rows[b0]));
            const double length = std::sqrt(dx * dx + dy * dy + 1);
            m.xyz.insert(m.xyz.end(),
                         {static_cast<float>(f.x(cols[a])), static_cast<float>(f.y(rows[b])), at(a, b)});
            m.normals.insert(m.normals.end(),
                             {static_cast<float>(-dx / length), static_cast<float>(-dy / length),
                              static_cast<float>(1 / length)});
        }
    m.indices.reserve(static_cast<std::size_t>(w - 1) * (h - 1) * 6);
    for (int b = 0; b + 1 < h; ++b)
        for (int a = 0; a + 1 < w; ++a) {
            const auto v = static_cast<std::uint32_t>(b * w + a), up = v + static_cast<std::uint32_t>(w);
            m.indices.insert(m.indices.end(), {v, v + 1, up + 1, v, up + 1, up});
        }
    return m;
}

}  // namespace velkaro
