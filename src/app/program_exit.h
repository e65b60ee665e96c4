// How the program ends when the 3D view cannot work: the code and the connection that ends it.
#pragma once

#include <functional>

namespace velkaro::app {

class TForm_3d;

/// The program's exit code after an OpenGL start that failed for good.
inline constexpr int kGlFailedExit = 100;

/// Once `view` reports a failed OpenGL start (gl_failed), calls `end` with kGlFailedExit; the
/// program passes the event loop's exit, a test a recorder.
void end_on_gl_failure(TForm_3d& view, std::function<void(int)> end);

}  // namespace velkaro::app
