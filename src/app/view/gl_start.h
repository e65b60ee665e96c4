// The steps that give the 3D panel its OpenGL context, and the message each failing step shows.
#pragma once

#include <string>
#include <vector>

class QSurfaceFormat;

namespace velkaro::app {

/// What each step of the start found.
struct GlStartFacts {
    bool format_found = true;  ///< the buffer drawn into has at least 16 colour and 16 depth bits
    bool format_set = true;    ///< the context runs desktop OpenGL with the fixed-function calls
    bool created = true;       ///< a context exists
    bool current = true;       ///< it could be made current
};

/// The messages to show, in the order of the steps, and whether the program must end (code 100).
/// A format that is not found or not set is reported and the start goes on.
struct GlStartReport {
    std::vector<std::string> messages;
    bool fatal = false;
};

GlStartReport gl_start_report(const GlStartFacts& f);

/// The format steps judged from the colour and depth bits of the buffer drawn into and the kind
/// of context that draws.
GlStartFacts gl_format_facts(int colour_bits, int depth_bits, const QSurfaceFormat& context);

/// The same for the current context and the buffer bound for drawing.
GlStartFacts current_gl_format_facts();

/// For a panel that got no context: tries to create and activate one of the default format on
/// an off-screen surface, which tells the failing step apart. Changes no current context.
GlStartFacts probe_gl_start();

}  // namespace velkaro::app
