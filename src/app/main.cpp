// velkaro: the desktop program's entry.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velkaro");
    QMainWindow w;
    w.setWindowTitle("Velkaro 20141216");
    w.show();
    return QApplication::exec();
}
