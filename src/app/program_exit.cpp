// The 3D view's fatal OpenGL start ends the program with its own code.
#include "app/program_exit.h"

#include "app/view/form_3d.h"

namespace velkaro::app {

void end_on_gl_failure(TForm_3d& view, std::function<void(int)> end) {
    QObject::connect(&view, &TForm_3d::gl_failed, &view, [end = std::move(end)] { end(kGlFailedExit); });
}

}  // namespace velkaro::app
