// velkaro: the desktop program's entry.
#include <QApplication>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/program_exit.h"
#include "app/view/gl_renderer.h"

int main(int argc, char** argv) {
    // Before the application exists: a context with the fixed-function calls the 3D view draws with.
    velkaro::app::use_fixed_function_gl();

    QApplication app(argc, argv);
    QApplication::setApplicationName("Velkaro");
    velkaro::app::TForm1 window(velkaro::app::to_path(QCoreApplication::applicationDirPath()));
    // The 3D view cannot work without its context: the program ends with its own code.
    velkaro::app::end_on_gl_failure(window.form_3d(), [](int code) { QCoreApplication::exit(code); });
    window.show();
    return QApplication::exec();
}
