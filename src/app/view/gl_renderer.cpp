// OpenGL 1.x frame of the 3D window: every layer from arrays kept between frames and rebuilt only
// when its table's revision, or what it is built from, changes.
#include "app/view/gl_renderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QSurfaceFormat>
#include <algorithm>

namespace velkaro::app {

namespace {

const GLfloat kAmbient[4] = {0.5f, 0.5f, 3.0f, 1};
const GLfloat kDiffuse[4] = {0.7f, 0.7f, 0.7f, 1};
const GLfloat kSpecular[4] = {0.9f, 0.9f, 0.9f, 1};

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
    two_side_cleared_ = false;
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

void GlRenderer::refresh(const Job& job, const FrameSettings& s) {
    const Geometry& g = job.geometry;
    const PixelTable& px = job.relief.tabl_punktow;
    if (toolpath_rev_ != g.rev.tabl_cnc || toolpath_n_ != g.tabl_cnc.size()) {
        toolpath_ = build_toolpath_cache(g.tabl_cnc);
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

void GlRenderer::draw_toolpath(const Geometry& g, const DrawRange& r, Rgb entering, const FrameSettings& s) {
    const Ttabl_cnc& t = g.tabl_cnc;
    if (s.immediate) {
        // Point by point from the table, as the segments go: the reference for the cached path.
        push_transform(model_transform(g));
        glColor3f(entering.r, entering.g, entering.b);
        glBegin(GL_LINES);
        for (int i = r.a; i <= r.b; ++i) {
            const pkt_cnc& p = t[static_cast<std::size_t>(i)];
            if (p.typ >= kTypJump) continue;
            if (p.typ == kTypRapid) glColor3f(kRapidBlue.r, kRapidBlue.g, kRapidBlue.b);
            if (p.typ == kTypFeed) glColor3f(kFeedRed.r, kFeedRed.g, kFeedRed.b);
            glVertex3fv(&t[static_cast<std::size_t>(i > 0 ? i - 1 : 0)].p1.x);
            glVertex3fv(&p.p1.x);
        }
        glEnd();
        glPopMatrix();
        return;
    }
    push_transform(model_transform(g));
    glEnableClientState(GL_VERTEX_ARRAY);
    // While dragging, long strips keep every k-th point; colours and gaps stay.
    const int k = thinning(static_cast<std::size_t>(r.b - r.a + 1), s);
    // The vertices are read where the table holds them, with the record's stride: a copy into a
    // buffer object cost more than a whole frame on the software renderer and doubled the memory.
    const char* base = reinterpret_cast<const char*>(t.data());
    for (const Strip& strip : toolpath_strips(t, toolpath_, r, entering)) {
        glColor3f(strip.colour.r, strip.colour.g, strip.colour.b);
        if (strip.self) {
            glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(sizeof(pkt_cnc)), base);
            const GLuint self[2] = {static_cast<GLuint>(strip.first), static_cast<GLuint>(strip.first)};
            glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT, self);
            continue;
        }
        const int step = strip.count > 2 * k ? k : 1;
        glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(sizeof(pkt_cnc)) * step,
                        base + static_cast<std::size_t>(strip.first) * sizeof(pkt_cnc));
        glDrawArrays(GL_LINE_STRIP, 0, (strip.count - 1) / step + 1);
    }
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
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (s.light) {
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kAmbient);
        glLightfv(GL_LIGHT0, GL_POSITION, camera.LightPosition);
        glLightfv(GL_LIGHT0, GL_AMBIENT, kAmbient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse);
        glLightfv(GL_LIGHT0, GL_SPECULAR, kSpecular);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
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
    draw_placed(cloud_);
    const bool picture = job.relief.tabl_punktow.width() > 0 && job.relief.tabl_punktow.height() > 0;
    if (s.bmp && picture) draw_placed(bmp_);
    if (s.p3d && picture) draw_placed(p3d_);
    if (!g.tabltrk.empty()) {
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        draw_placed(mesh_);
    }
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
