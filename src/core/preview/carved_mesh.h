// The carved surface as an indexed triangle mesh for the 3D window, at a detail the renderer
// chooses: a vertex every few cells, so that a large surface stays quick to draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/sim/carved_layer.h"

namespace velkaro {

/// Vertex arrays of a carved surface, in the model's millimetres.
struct CarvedMesh {
    std::vector<float> xyz;
    std::vector<float> normals;          ///< unit, for lighting
    std::vector<std::uint32_t> colours;  ///< 0x00BBGGRR per vertex; empty when the layer has none
    std::vector<std::uint32_t> indices;  ///< triangles, counter-clockwise seen from above
    int step = 1;                        ///< cells from one vertex to the next along X and Y
    std::size_t vertices() const { return xyz.size() / 3; }
};

/// The mesh of `layer` with at most about `max_vertices` vertices: a vertex every `step` cells
/// along both axes (the last row and column always included), placed on its cell's centre. With
/// colours, a vertex takes the height and colour of the cell of its step x step block that lies
/// farthest off the target, gouges first, so thinning hides no gouge; else its own cell's.
CarvedMesh carved_mesh(const CarvedLayer& layer, std::size_t max_vertices);

}  // namespace velkaro
