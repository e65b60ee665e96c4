// The extensions a drop accepts, with the menu item each one goes to.
#include "app/file_drop.h"

#include <QFileInfo>

#include "app/main_window.h"

namespace velkaro::app {

// Returns a member pointer, and the caller applies it to its own MainControls. The suffix is
// lower-cased, so "PHOTO.JPG" matches "jpg". Only the last suffix counts, so "x.25d.cnc" gives
// "cnc".
QAction* MainControls::*drop_command(const QString& file_name) {
    const QString ext = QFileInfo(file_name).suffix().toLower();
    static const struct {
        const char* ext;
        QAction* MainControls::*command;
    } kinds[] = {
        {"bmp", &MainControls::Wczytajbmp1},  {"jpg", &MainControls::Wczytajbmp1},
        {"jpeg", &MainControls::Wczytajbmp1}, {"png", &MainControls::Wczytajbmp1},
        {"tif", &MainControls::Wczytajbmp1},  {"tiff", &MainControls::Wczytajbmp1},
        {"wmf", &MainControls::Wczytajbmp1},  {"ico", &MainControls::Wczytajbmp1},
        {"jpe", &MainControls::Wczytajbmp1},  {"jfif", &MainControls::Wczytajbmp1},
        {"gif", &MainControls::Wczytajbmp1},  {"cnc", &MainControls::Importcnc1},
        {"nc", &MainControls::Importcnc1},    {"ngc", &MainControls::Importcnc1},
        {"plt", &MainControls::ImportPLT1},   {"xyz", &MainControls::ImportXYZ1},
        {"stl", &MainControls::Wczytajstl1},
    };
    // A linear search that returns the first match; an unknown suffix or an empty one (a name
    // without a dot) falls through to null.
    for (const auto& k : kinds)
        if (ext == k.ext) return k.command;
    return nullptr;
}

}  // namespace velkaro::app
