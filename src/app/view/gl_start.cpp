// The 3D panel's OpenGL start: which step failed, and its message.
#include "app/view/gl_start.h"

#include <GL/gl.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace velkaro::app {

// Format failures only add a message. A context that was not created, or was created but could not
// be made current, also sets fatal. A context that was never created is not asked about being
// current. For example, facts with format_found and created false give two messages and fatal.
GlStartReport gl_start_report(const GlStartFacts& f) {
    GlStartReport r;
    if (!f.format_found)
        r.messages.emplace_back(
            "Es konnte kein passendes PixelFormat gefunden werden. Nie mogłem znaleźć odpowiedniego formatu "
            "pikseli");
    if (!f.format_set)
        r.messages.emplace_back(
            "PixelFormat konnte nicht gesetzt werden. Nie można ustawić formatu pikseli ");
    if (!f.created) {
        r.messages.emplace_back(
            "Rendering Context kann nicht erstellt werden. Kontekst nie może być stworzony");
        r.fatal = true;
    } else if (!f.current) {
        r.messages.emplace_back(
            "Rendering Context kann nicht aktiviert werden. Kontekst nie może być aktywowany");
        r.fatal = true;
    }
    return r;
}

GlStartFacts gl_format_facts(int colour_bits, int depth_bits, const QSurfaceFormat& context) {
    // The panel draws into its own buffer and the toolkit shows it, so that buffer's bits count and
    // double buffering is given.
    GlStartFacts f;
    // The colour bits are the sum of red, green and blue: 5+6+5 gives 16 and passes, while 4+4+4
    // gives 12 and fails.
    f.format_found = colour_bits >= 16 && depth_bits >= 16;
    // Fails for an OpenGL ES context or a core profile, since neither runs the fixed-function
    // calls.
    f.format_set = context.renderableType() != QSurfaceFormat::OpenGLES &&
                   context.profile() != QSurfaceFormat::CoreProfile;
    return f;
}

GlStartFacts current_gl_format_facts() {
    GLint red = 0, green = 0, blue = 0, depth = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    // The bits are read from the bound buffer with glGetIntegerv, so a context must be current
    // when this is called.
    return gl_format_facts(red + green + blue, depth, QOpenGLContext::currentContext()->format());
}

GlStartFacts probe_gl_start() {
    GlStartFacts f;
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    QSurface* previous_surface = previous ? previous->surface() : nullptr;
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    // If creation fails, the format facts keep their true defaults, so the report then names only
    // the creation step.
    f.created = context.create();
    if (f.created) {
        const QSurfaceFormat got = context.format();
        // Replaces f with fresh facts in which created and current are back at their true
        // defaults; current is then set from the real attempt.
        f = gl_format_facts(got.redBufferSize() + got.greenBufferSize() + got.blueBufferSize(),
                            got.depthBufferSize(), got);
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        f.current = context.makeCurrent(&surface);
        if (f.current) context.doneCurrent();
    }
    // makeCurrent and doneCurrent change the thread's current context, so the context that was
    // current on entry is put back on its own surface.
    if (previous) previous->makeCurrent(previous_surface);
    return f;
}

}  // namespace velkaro::app
