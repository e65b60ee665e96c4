// OpenGL 1.x frame of the 3D window: every layer from arrays kept between frames and rebuilt only
// when its table's revision, or what it is built from, changes.
#include "app/view/gl_renderer.h"

// Buffer objects are core since OpenGL 1.5; the system's library exports their calls.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glu.h>

#include <QSurfaceFormat>
#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/sim/carved_layer.h"

namespace velkaro::app {

namespace {

const GLfloat kAmbient[4] = {0.5f, 0.5f, 3.0f, 1};
const GLfloat kDiffuse[4] = {0.7f, 0.7f, 0.7f, 1};
const GLfloat kSpecular[4] = {0.9f, 0.9f, 0.9f, 1};
// The carved surface's own light from the viewer: a face towards it shows its colour unchanged.
const GLfloat kCarvedAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
const GLfloat kCarvedDiffuse[4] = {0.8f, 0.8f, 0.8f, 1};
const GLfloat kCarvedLightFromViewer[4] = {0, 0, 1, 0};
const GLfloat kCarvedNone[4] = {0, 0, 0, 1};
const GLfloat kWoodColour[3] = {0.85f, 0.72f, 0.5f};    // a surface without a target
const GLfloat kStaleColour[3] = {0.45f, 0.45f, 0.45f};  // a toolpath changed since

GLenum gl_primitive(Primitive p) {
    switch (p) {
        case Primitive::points:
            return GL_POINTS;
        case Primitive::triangles:
            return GL_TRIANGLES;
        case Primitive::lines:
            break;
    }
    return GL_LINES;
}

// Hands the mesh to the driver in `b`'s buffer objects, made at the first call; an empty mesh
// frees their memory.
void upload(const CarvedMesh& m, GlRenderer::MeshBuffers& b) {
    if (b.data == 0) {
        glGenBuffers(1, &b.data);
        glGenBuffers(1, &b.indices);
    }
    const auto bytes = [](const auto& v) { return static_cast<GLsizeiptr>(v.size() * sizeof(v[0])); };
    glBindBuffer(GL_ARRAY_BUFFER, b.data);
    glBufferData(GL_ARRAY_BUFFER, bytes(m.xyz) + bytes(m.normals) + bytes(m.colours), nullptr,
                 GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes(m.xyz), m.xyz.data());
    glBufferSubData(GL_ARRAY_BUFFER, bytes(m.xyz), bytes(m.normals), m.normals.data());
    glBufferSubData(GL_ARRAY_BUFFER, bytes(m.xyz) + bytes(m.normals), bytes(m.colours), m.colours.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes(m.indices), m.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    b.vertices = m.vertices();
    b.index_count = m.indices.size();
    b.coloured = !m.colours.empty();
    b.step = m.step;
}

void push_transform(const Transform& t) {
    glPushMatrix();
    glTranslated(t.offset[0], t.offset[1], t.offset[2]);
    glScaled(t.scale[0], t.scale[1], t.scale[2]);
}

// How many points a reduced frame skips between two it draws.
int thinning(std::size_t n, const FrameSettings& s) {
    if (!s.reduced || n <= GlRenderer::kReducedPoints) return 1;
    return static_cast<int>((n + GlRenderer::kReducedPoints - 1) / GlRenderer::kReducedPoints);
}

}  // namespace

void GlRenderer::gl_init() {
    glMatrixMode(GL_MODELVIEW);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_RESCALE_NORMAL);
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    glEnable(GL_FOG);
    if (ramp_texture_ == 0) {
        // The ramp sampled 256 times; feed moves read it through a texture coordinate of their Z.
        constexpr int kTexels = 256;
        std::vector<GLfloat> texels;
        texels.reserve(kTexels * 3);
        for (int i = 0; i < kTexels; ++i) {
            const Rgb c = depth_colour(i / double(kTexels - 1));
            texels.insert(texels.end(), {c.r, c.g, c.b});
        }
        glGenTextures(1, &ramp_texture_);
        glBindTexture(GL_TEXTURE_1D, ramp_texture_);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, kTexels, 0, GL_RGB, GL_FLOAT, texels.data());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
}

void GlRenderer::set_fog(bool on) {
    if (on)
        glEnable(GL_FOG);
    else
        glDisable(GL_FOG);
}

void use_fixed_function_gl() {
    // Any version of 3.0 or more alone would give a core context, where these calls draw nothing.
    QSurfaceFormat format;
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(16);
    QSurfaceFormat::setDefaultFormat(format);
}

std::string GlRenderer::error_text(unsigned code) {
    const GLubyte* text = gluErrorString(code);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

std::size_t GlRenderer::cache_bytes() const {
    std::size_t bytes = toolpath_.bytes();
    for (const Layer* l : {&cloud_, &mesh_, &bmp_, &p3d_})
        bytes += (l->xyz.capacity() + l->rgb.capacity() + l->normals.capacity()) * sizeof(float);
    return bytes;
}

std::size_t GlRenderer::carved_bytes() const {
    std::size_t bytes = 0;
    for (const MeshBuffers& b : carved_gpu_)
        bytes += b.vertices * (6 * sizeof(float) + (b.coloured ? sizeof(std::uint32_t) : 0)) +
                 b.index_count * sizeof(std::uint32_t);
    return bytes;
}

void GlRenderer::refresh(const Job& job, const FrameSettings& s) {
    const Geometry& g = job.geometry;
    const PixelTable& px = job.relief.tabl_punktow;
    if (toolpath_rev_ != g.rev.tabl_cnc || toolpath_n_ != g.tabl_cnc.size()) {
        toolpath_ = build_toolpath_cache(g.tabl_cnc);
        ++toolpath_builds_;
        toolpath_rev_ = g.rev.tabl_cnc;
        toolpath_n_ = g.tabl_cnc.size();
    }
    if (cloud_rev_ != g.rev.tabl_plt3d || cloud_.vertices() != g.tabl_plt3d.size()) {
        cloud_ = cloud_layer(g);
        cloud_rev_ = g.rev.tabl_plt3d;
    }
    if (mesh_rev_ != g.rev.tabltrk || mesh_.vertices() != g.tabltrk.size() * 3) {
        mesh_ = mesh_layer(g);
        mesh_rev_ = g.rev.tabltrk;
    }
    refresh_carved(g, s);
    const std::size_t cells = static_cast<std::size_t>(px.width()) * px.height();
    // The picture layers are built only while their box is ticked, and dropped otherwise.
    if (!s.bmp) {
        bmp_ = {};
        bmp_rev_ = ~0ull;
    } else if (bmp_rev_ != g.rev.tabl_punktow || bmp_coile_ != job.params.coile || bmp_.vertices() != cells) {
        bmp_ = bmp_layer(px, job.params.coile, g);
        bmp_rev_ = g.rev.tabl_punktow;
        bmp_coile_ = job.params.coile;
    }
    if (!s.p3d) {
        p3d_ = {};
        p3d_rev_ = ~0ull;
    } else if (p3d_rev_ != g.rev.tabl_punktow || p3d_coile_ != job.params.coile || p3d_.vertices() != cells) {
        p3d_ = p3d_layer(px, job.params.coile, g);
        p3d_rev_ = g.rev.tabl_punktow;
        p3d_coile_ = job.params.coile;
    }
}

void GlRenderer::refresh_carved(const Geometry& g, const FrameSettings& s) {
    // Built once per simulation: the whole frame's mesh the first time the layer is shown, the
    // coarse one at the first drag; dropped with the simulation.
    MeshBuffers& whole = carved_gpu_[0];
    MeshBuffers& coarse = carved_gpu_[1];
    if (!g.carved) {
        for (MeshBuffers* b : {&whole, &coarse})
            if (b->index_count > 0) upload({}, *b);
        carved_rev_ = ~0ull;
        return;
    }
    if (!s.carved) return;
    if (carved_rev_ != g.rev.carved) {
        upload(carved_mesh(*g.carved, kCarvedPoints), whole);
        if (coarse.index_count > 0) upload({}, coarse);
        carved_rev_ = g.rev.carved;
        ++carved_builds_;
    }
    if (s.reduced && coarse.index_count == 0 && whole.vertices > kCarvedReducedPoints)
        upload(carved_mesh(*g.carved, kCarvedReducedPoints), coarse);
}

void GlRenderer::draw_layer(const Layer& l, const FrameSettings& s) const {
    const std::size_t n = l.vertices();
    if (n == 0) return;
    const bool normals = !l.normals.empty();
    if (s.immediate) {
        glBegin(gl_primitive(l.primitive));
        for (std::size_t v = 0; v < n; ++v) {
            glColor3fv(&l.rgb[v * 3]);
            if (normals) glNormal3fv(&l.normals[v * 3]);
            glVertex3fv(&l.xyz[v * 3]);
        }
        glEnd();
    } else {
        // Points may be thinned while dragging; lines and triangles are drawn whole.
        const int k = l.primitive == Primitive::points ? thinning(n, s) : 1;
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 3 * sizeof(float) * k, l.xyz.data());
        glColorPointer(3, GL_FLOAT, 3 * sizeof(float) * k, l.rgb.data());
        if (normals) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, 0, l.normals.data());
        }
        glDrawArrays(gl_primitive(l.primitive), 0, static_cast<GLsizei>((n + k - 1) / k));
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        // The current colour after an array draw is undefined; the next layer sets its own.
        glColor3fv(&l.rgb[(n - 1) * 3]);
    }
}

void GlRenderer::draw_carved(const Geometry& g, const FrameSettings& s) const {
    // While dragging, the coarser mesh.
    const MeshBuffers& b = carved_gpu_[s.reduced && carved_gpu_[1].index_count > 0 ? 1 : 0];
    if (b.index_count == 0 || !g.carved) return;
    push_transform(model_transform(g));
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT2, GL_POSITION, kCarvedLightFromViewer);
    glPopMatrix();
    glLightfv(GL_LIGHT2, GL_AMBIENT, kCarvedNone);
    glLightfv(GL_LIGHT2, GL_DIFFUSE, kCarvedDiffuse);
    glLightfv(GL_LIGHT2, GL_SPECULAR, kCarvedNone);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kCarvedAmbient);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glEnable(GL_LIGHT2);
    glEnable(GL_LIGHTING);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // Offsets into the buffers, as upload() lays them out.
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glBindBuffer(GL_ARRAY_BUFFER, b.data);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glVertexPointer(3, GL_FLOAT, 0, at(0));
    glNormalPointer(GL_FLOAT, 0, at(b.vertices * 3 * sizeof(float)));
    const bool stale = g.carved->stale(g);
    if (!stale && b.coloured) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_UNSIGNED_BYTE, sizeof(std::uint32_t), at(b.vertices * 6 * sizeof(float)));
    } else {
        glColor3fv(stale ? kStaleColour : kWoodColour);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT, at(0));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopAttrib();
    glPopMatrix();
}

void GlRenderer::use_depth_ramp(bool on) {
    if (!on) {
        glDisable(GL_TEXTURE_1D);
        return;
    }
    // s = (z - low) / (high - low): the table's lowest Z takes the ramp's first colour.
    const double span = toolpath_.z_high - toolpath_.z_low;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    if (span > 0) {
        glScaled(1 / span, 1, 1);
        glTranslated(-toolpath_.z_low, 0, 0);
    } else {
        glTranslated(0.5 - toolpath_.z_low, 0, 0);
    }
    glMatrixMode(GL_MODELVIEW);
    glBindTexture(GL_TEXTURE_1D, ramp_texture_);
    glEnable(GL_TEXTURE_1D);
}

void GlRenderer::draw_toolpath_immediate(const Geometry& g, const DrawRange& r, Rgb entering,
                                         const FrameSettings& s) {
    // Segment by segment from the table, as the segments go: the reference for the cached path.
    const Ttabl_cnc& t = g.tabl_cnc;
    Rgb colour = entering;
    for (int i = r.a; i <= r.b; ++i) {
        const pkt_cnc& p = t[static_cast<std::size_t>(i)];
        if (p.typ >= kTypJump) continue;
        if (p.typ == kTypRapid) colour = kRapidBlue;
        if (p.typ == kTypFeed) colour = kFeedRed;
        const pkt_cnc& from = t[static_cast<std::size_t>(i > 0 ? i - 1 : 0)];
        const bool ramp = s.z_colours && !(colour == kRapidBlue);
        use_depth_ramp(ramp);
        glColor3f(colour.r, colour.g, colour.b);
        glBegin(GL_LINES);
        glTexCoord1f(from.p1.z);
        glVertex3fv(&from.p1.x);
        glTexCoord1f(p.p1.z);
        glVertex3fv(&p.p1.x);
        glEnd();
    }
    use_depth_ramp(false);
}

void GlRenderer::draw_toolpath(const Geometry& g, const DrawRange& r, Rgb entering, const FrameSettings& s) {
    const Ttabl_cnc& t = g.tabl_cnc;
    push_transform(model_transform(g));
    if (s.immediate) {
        draw_toolpath_immediate(g, r, entering, s);
        glPopMatrix();
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    // While dragging, long strips keep every k-th point; colours and gaps stay.
    const int k = thinning(static_cast<std::size_t>(r.b - r.a + 1), s);
    // The vertices are read where the table holds them, with the record's stride: a copy into a
    // buffer object cost more than a whole frame on the software renderer and doubled the memory.
    // The depth ramp reads each point's Z the same way, as its texture coordinate.
    const char* base = reinterpret_cast<const char*>(t.data());
    const auto point = [&](int first, int step) {
        const char* at = base + static_cast<std::size_t>(first) * sizeof(pkt_cnc);
        const auto stride = static_cast<GLsizei>(sizeof(pkt_cnc)) * step;
        glVertexPointer(3, GL_FLOAT, stride, at);
        glTexCoordPointer(1, GL_FLOAT, stride, at + offsetof(pkt_cnc, p1) + offsetof(blxyz, z));
    };
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    for (const Strip& strip : toolpath_strips(t, toolpath_, r, entering)) {
        // Feeds, and the moves of no motion word the relief is made of, show their depth.
        use_depth_ramp(s.z_colours && !(strip.colour == kRapidBlue));
        glColor3f(strip.colour.r, strip.colour.g, strip.colour.b);
        if (strip.self) {
            point(0, 1);
            const GLuint self[2] = {static_cast<GLuint>(strip.first), static_cast<GLuint>(strip.first)};
            glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT, self);
            continue;
        }
        const int step = strip.count > 2 * k ? k : 1;
        point(strip.first, step);
        glDrawArrays(GL_LINE_STRIP, 0, (strip.count - 1) / step + 1);
    }
    use_depth_ramp(false);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
}

unsigned GlRenderer::draw(const Job& job, Camera& camera, const FrameSettings& s) {
    const Geometry& g = job.geometry;
    refresh(job, s);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, s.width, s.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // True proportions: the longer side of the viewport shows more, not a stretched picture.
    if (s.width > s.height && s.height > 0)
        glScaled(static_cast<double>(s.height) / s.width, 1, 1);
    else if (s.height > s.width && s.width > 0)
        glScaled(1, static_cast<double>(s.width) / s.height, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (s.light) {
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kAmbient);
        glLightfv(GL_LIGHT0, GL_POSITION, camera.LightPosition);
        glLightfv(GL_LIGHT0, GL_AMBIENT, kAmbient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse);
        glLightfv(GL_LIGHT0, GL_SPECULAR, kSpecular);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHT1);
        glEnable(GL_LIGHTING);
    } else {
        glDisable(GL_LIGHTING);
    }
    gluLookAt(camera.oko.x, camera.oko.y, camera.oko.z, camera.okocel.x, camera.okocel.y, camera.okocel.z, 0,
              1, 0);
    if (s.swing) swing_step(camera);
    glRotated(camera.kat.x, 1, 0, 0);
    glRotated(camera.kat.y, 0, 1, 0);
    glRotated(camera.kat.z, 0, 0, 1);

    FrameSettings whole = s;
    whole.reduced = false;
    draw_layer(axes_layer(g), whole);
    const auto draw_placed = [&](const Layer& l) {
        if (l.vertices() == 0) return;
        push_transform(l.transform);
        draw_layer(l, s);
        glPopMatrix();
    };
    if (s.imports) draw_placed(cloud_);
    const bool picture = job.relief.tabl_punktow.width() > 0 && job.relief.tabl_punktow.height() > 0;
    if (s.bmp && picture) draw_placed(bmp_);
    if (s.p3d && picture) draw_placed(p3d_);
    if (s.imports && !g.tabltrk.empty()) {
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        draw_placed(mesh_);
    }
    if (s.carved) draw_carved(g, s);
    if (s.cnc && !g.tabl_cnc.empty()) {
        const DrawRange r = draw_range(g.trackbar, g.tabl_cnc.size());
        const Rgb entering =
            colour_before_toolpath({g, job.relief.tabl_punktow, job.params.coile, s.bmp, s.p3d, s.cnc});
        if (r.a <= r.b) draw_toolpath(g, r, entering, s);
        for (const Layer& l : {position_segment(g, r), position_point(g, r)}) {
            push_transform(l.transform);
            draw_layer(l, whole);
            glPopMatrix();
        }
    }
    draw_layer(light_marker(camera), whole);
    return glGetError();
}

}  // namespace velkaro::app
