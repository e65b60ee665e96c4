// The 3D window's OpenGL 1.x drawing: fixed state, lights, camera, swing, rotations and the
// layers from cached vertex arrays. Knows no widgets: any current context will do.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/job.h"
#include "core/preview/camera.h"
#include "core/preview/carved_mesh.h"
#include "core/preview/scene.h"

namespace velkaro::app {

/// What one frame draws besides the job's tables.
struct FrameSettings {
    bool light = false;  ///< "Light"
    bool bmp = false;    ///< "bmp"
    bool p3d = false;    ///< "P3D"
    bool cnc = false;    ///< "CNC"
    bool swing = false;  ///< "Swing": the angles step before the frame
    bool z_colours =
        false;  ///< "Z colours": every toolpath segment but rapids takes the depth ramp's colour of its Z
    bool carved = false;  ///< "Carved": the last simulation's surface
    bool imports = true;  ///< "Imports": the imported mesh and points
    int width = 1;        ///< viewport, pixels
    int height = 1;
    bool reduced = false;    ///< the user is dragging: big layers may be thinned out
    bool immediate = false;  ///< draw vertex by vertex instead of from the arrays (reference path)
};

/// Makes the default surface format one with the fixed-function calls the renderer issues and a
/// depth buffer. Call before the application object exists.
void use_fixed_function_gl();

class GlRenderer {
  public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    /// The fixed state set at every showing: depth test, smooth shading, rescaled normals,
    /// two-sided lighting, fog with the library's defaults; the depth ramp's texture.
    void gl_init();
    /// Fog on or off ("V").
    void set_fog(bool on);
    /// Draws one frame into the current context; returns the library's error code (0 for none).
    /// One unit is as long across the viewport as up it: the shorter side spans -1..1.
    unsigned draw(const Job& job, Camera& camera, const FrameSettings& s);
    /// The utility library's text for an error code.
    static std::string error_text(unsigned code);
    /// A carved mesh held by the driver in buffer objects of the current context: positions,
    /// normals and colours one after the other in `data`, the triangles in `indices`.
    struct MeshBuffers {
        unsigned data = 0;
        unsigned indices = 0;
        std::size_t vertices = 0;
        std::size_t index_count = 0;  ///< 0: no mesh
        bool coloured = false;
        int step = 1;  ///< cells between two vertices
    };
    /// Bytes the caches hold, not counting the driver's copies.
    std::size_t cache_bytes() const;
    /// How often the toolpath's cache was built: only a new toolpath revision builds it again.
    long toolpath_builds() const { return toolpath_builds_; }
    /// Points drawn per layer above which a reduced frame thins the layer out.
    static constexpr std::size_t kReducedPoints = 150000;
    /// Vertices of the carved mesh in a whole frame and in a reduced one.
    static constexpr std::size_t kCarvedPoints = 500000;
    static constexpr std::size_t kCarvedReducedPoints = 100000;
    /// How often the carved layer's mesh was built: only a new simulation builds it again.
    long carved_builds() const { return carved_builds_; }
    /// Bytes of the carved meshes the driver holds.
    std::size_t carved_bytes() const;
    /// Cells between two vertices of the carved mesh a whole frame draws.
    int carved_step() const { return carved_gpu_[0].step; }

  private:
    void draw_layer(const Layer& l, const FrameSettings& s) const;
    /// The carved surface lit from the viewer, in its deviation colours, one colour without
    /// them, grey when stale.
    void draw_carved(const Geometry& g, const FrameSettings& s) const;
    void refresh_carved(const Geometry& g, const FrameSettings& s);
    void draw_toolpath(const Geometry& g, const DrawRange& r, Rgb entering, const FrameSettings& s);
    void draw_toolpath_immediate(const Geometry& g, const DrawRange& r, Rgb entering, const FrameSettings& s);
    /// Maps a texture coordinate of Z onto the depth ramp's texture, and turns the ramp on or off.
    void use_depth_ramp(bool on);
    void refresh(const Job& job, const FrameSettings& s);

    ToolpathCache toolpath_;
    std::uint64_t toolpath_rev_ = ~0ull;
    std::size_t toolpath_n_ = 0;
    Layer cloud_, mesh_, bmp_, p3d_;
    std::uint64_t cloud_rev_ = ~0ull, mesh_rev_ = ~0ull, bmp_rev_ = ~0ull, p3d_rev_ = ~0ull;
    double bmp_coile_ = 0, p3d_coile_ = 0;
    long toolpath_builds_ = 0;
    /// The carved meshes of a whole frame and of a reduced one; the program keeps no copy. The
    /// buffers' names stay with the context when the renderer goes.
    MeshBuffers carved_gpu_[2];
    std::uint64_t carved_rev_ = ~0ull;
    long carved_builds_ = 0;
    unsigned ramp_texture_ = 0;  ///< the depth ramp as a 1D texture of the current context
};

}  // namespace velkaro::app
