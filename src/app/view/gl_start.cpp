// The 3D panel's OpenGL start: which step failed, and its message.
#include "app/view/gl_start.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace velkaro::app {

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

GlStartFacts gl_format_facts(const QSurfaceFormat& got) {
    GlStartFacts f;
    const int colour = got.redBufferSize() + got.greenBufferSize() + got.blueBufferSize();
    f.format_found =
        colour >= 16 && got.depthBufferSize() >= 16 && got.swapBehavior() != QSurfaceFormat::SingleBuffer;
    f.format_set =
        got.renderableType() != QSurfaceFormat::OpenGLES && got.profile() != QSurfaceFormat::CoreProfile;
    return f;
}

GlStartFacts probe_gl_start() {
    GlStartFacts f;
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    QSurface* previous_surface = previous ? previous->surface() : nullptr;
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    f.created = context.create();
    if (f.created) {
        f = gl_format_facts(context.format());
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        f.current = context.makeCurrent(&surface);
        if (f.current) context.doneCurrent();
    }
    if (previous) previous->makeCurrent(previous_surface);
    return f;
}

}  // namespace velkaro::app
