// velkaro: the desktop program's entry.
#include <QApplication>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/view/form_3d.h"
#include "app/view/gl_renderer.h"

int main(int argc, char** argv) {
    // Before the application exists: a context with the fixed-function calls the 3D view draws with.
    velkaro::app::use_fixed_function_gl();

    QApplication app(argc, argv);
    QApplication::setApplicationName("Velkaro");
    velkaro::app::TForm1 window(velkaro::app::to_path(QCoreApplication::applicationDirPath()));
    // The 3D view cannot work without its context: the program ends with code 100.
    QObject::connect(&window.form_3d(), &velkaro::app::TForm_3d::gl_failed, &app,
                     [] { QCoreApplication::exit(100); });
    window.show();
    return QApplication::exec();
}
