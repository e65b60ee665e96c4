// velkaro: the desktop program's entry.
#include <QApplication>
#include <QSurfaceFormat>

#include "app/dialogs.h"
#include "app/main_window.h"

int main(int argc, char** argv) {
    // Before the application exists: a context with the fixed-function calls the 3D view draws with.
    QSurfaceFormat format;
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(16);
    QSurfaceFormat::setDefaultFormat(format);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Velkaro");
    velkaro::app::TForm1 window(velkaro::app::to_path(QCoreApplication::applicationDirPath()));
    window.show();
    return QApplication::exec();
}
