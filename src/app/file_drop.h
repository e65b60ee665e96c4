// Which menu command opens a file dropped onto the main window.
#pragma once

#include <QString>

namespace velkaro::app {

/// The objectName of the menu item that opens a file named `file_name` (by its extension, any
/// letter case): pictures "Wczytajbmp1", G-code "Importcnc1", HPGL "ImportPLT1", points
/// "ImportXYZ1", meshes "Wczytajstl1"; empty for any other file.
QString drop_command(const QString& file_name);

}  // namespace velkaro::app
