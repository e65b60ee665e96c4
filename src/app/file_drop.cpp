// The extensions a drop accepts, with the menu item each one goes to.
#include "app/file_drop.h"

#include <QFileInfo>

namespace velkaro::app {

QString drop_command(const QString& file_name) {
    const QString ext = QFileInfo(file_name).suffix().toLower();
    static const struct {
        const char* ext;
        const char* command;
    } kinds[] = {
        {"bmp", "Wczytajbmp1"}, {"jpg", "Wczytajbmp1"},  {"jpeg", "Wczytajbmp1"}, {"png", "Wczytajbmp1"},
        {"tif", "Wczytajbmp1"}, {"tiff", "Wczytajbmp1"}, {"wmf", "Wczytajbmp1"},  {"ico", "Wczytajbmp1"},
        {"jpe", "Wczytajbmp1"}, {"jfif", "Wczytajbmp1"}, {"gif", "Wczytajbmp1"},  {"cnc", "Importcnc1"},
        {"nc", "Importcnc1"},   {"ngc", "Importcnc1"},   {"plt", "ImportPLT1"},   {"xyz", "ImportXYZ1"},
        {"stl", "Wczytajstl1"},
    };
    for (const auto& k : kinds)
        if (ext == k.ext) return k.command;
    return {};
}

}  // namespace velkaro::app
