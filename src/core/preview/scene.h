// The 3D window's scene as plain vertex and colour arrays, layer by layer in drawing order, and
// the pieces the cached toolpath is drawn from; the renderer only hands them to OpenGL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/pixel_table.h"
#include "core/model/toolpath.h"
#include "core/preview/camera.h"
#include "core/preview/slider.h"

namespace velkaro {

/// A colour as red, green, blue fractions.
struct Rgb {
    float r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kAxisLetters{0.5f, 0.5f, 0.5f};
inline constexpr Rgb kCloudGreen{0.4f, 0.8f, 0.4f};
inline constexpr Rgb kLightGreen{0.6f, 0.9f, 0.6f};
inline constexpr Rgb kMeshBlue{0.5f, 0.5f, 0.9f};
inline constexpr Rgb kRapidBlue{0.4f, 0.4f, 0.8f};
inline constexpr Rgb kFeedRed{0.9f, 0.5f, 0.5f};
inline constexpr Rgb kPositionWhite{0.99f, 0.99f, 0.99f};
inline constexpr Rgb kLightMarker{0.9f, 0.9f, 0.9f};

enum class Primitive { points, lines, triangles };

/// Where a layer's vertices are drawn: v × scale + offset on each axis, in view units.
struct Transform {
    double scale[3] = {1, 1, 1};
    double offset[3] = {0, 0, 0};
};

/// p × skalag + przesun: where the tables' model points are drawn.
Transform model_transform(const Geometry& g);

/// One layer: vertices (x, y, z) with a colour each and, for meshes, a normal each, drawn
/// through `transform`. Layers built from tables keep model units, so a change of the view scale
/// or offset does not rebuild them.
struct Layer {
    Primitive primitive = Primitive::lines;
    Transform transform;
    std::vector<float> xyz;
    std::vector<float> rgb;
    std::vector<float> normals;

    std::size_t vertices() const { return xyz.size() / 3; }
    void add(float x, float y, float z, Rgb c);
    /// Where vertex `v` is drawn, computed as the renderer's matrix does (in 4-byte floats).
    std::array<float, 3> drawn_at(std::size_t v) const;
};

/// What the layers read of the job: the tables, the picture's size and pixel step, the boxes.
struct SceneInput {
    const Geometry& g;
    const PixelTable& pixels;
    double coile = 1;  ///< millimetres per pixel
    bool bmp = false;  ///< "bmp" box
    bool p3d = false;  ///< "P3D" box
    bool cnc = false;  ///< "CNC" box
};

/// Axes from the origin to pmax × skalag with white unit marks, eleven ticks each and grey
/// letters; drawn without the view offset.
Layer axes_layer(const Geometry& g);

/// The imported points in green at p × skalag + przesun.
Layer cloud_layer(const Geometry& g);

/// The picture's brightness: grey jasnosc / 256 per cell, on a plane 0.1 above the offset.
Layer bmp_layer(const PixelTable& pixels, double coile, const Geometry& g);

/// The relief's depths in light green, rows mirrored so the picture's top row has the largest Y.
Layer p3d_layer(const PixelTable& pixels, double coile, const Geometry& g);

/// The mesh's triangles in (0.5, 0.5, 0.9), each corner with the facet normal unscaled.
Layer mesh_layer(const Geometry& g);

/// The colour current when the toolpath starts: the last colour the layers before it set.
Rgb colour_before_toolpath(const SceneInput& in);

/// The toolpath's segments of the range r as line pairs: the segment into point i from i - 1
/// (point 0 to itself), coloured by typ (0 keeps the colour before it, starting at `entering`),
/// none into points of typ 3 or more.
Layer toolpath_layer(const Geometry& g, const DrawRange& r, Rgb entering);

/// The light-green segment into the position's point and the near-white point on it.
Layer position_segment(const Geometry& g, const DrawRange& r);
Layer position_point(const Geometry& g, const DrawRange& r);

/// Three light-grey strokes of 0.1 through the light's position.
Layer light_marker(const Camera& c);

/// What the cached toolpath keeps between frames besides the table itself: where the segment
/// colour changes (a type 1 or 2 point whose colour differs from the one before it) and the points
/// that start a new line (typ 3 or more). A relief has few of either, so the cache stays small.
struct ToolpathCache {
    std::vector<int> colour_starts;  ///< ascending point indices where a colour begins
    std::vector<Rgb> colours;        ///< the colour from colour_starts[i] on
    std::vector<int> gaps;           ///< ascending indices with typ 3 or more
    float z_low = 0, z_high = 0;     ///< the table's lowest and highest Z: the depth ramp's ends

    std::size_t bytes() const {
        return colour_starts.capacity() * sizeof(int) + colours.capacity() * sizeof(Rgb) +
               gaps.capacity() * sizeof(int);
    }
};

/// A perceptual colour ramp (dark violet through teal to yellow) at t in 0..1, clamped: the
/// colour of a feed move at the fraction t of the table's Z range.
Rgb depth_colour(double t);

/// Builds the cache of a whole table.
ToolpathCache build_toolpath_cache(const Ttabl_cnc& table);

/// One draw call of the cached toolpath: a line strip over points first..first + count - 1 in one
/// colour. `self` marks the zero-length segment of point 0 (count 1).
struct Strip {
    int first = 0;
    int count = 0;
    Rgb colour;
    bool self = false;
    bool operator==(const Strip&) const = default;
};

/// The strips that draw exactly the segments of toolpath_layer for the range r.
std::vector<Strip> toolpath_strips(const Ttabl_cnc& table, const ToolpathCache& cache, const DrawRange& r,
                                   Rgb entering);

}  // namespace velkaro
