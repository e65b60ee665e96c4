// Which menu command opens a file dropped onto the main window.
#pragma once

#include <QString>

class QAction;

namespace velkaro::app {

struct MainControls;

/// The main window's menu item that opens a file named `file_name` (by its extension, any letter
/// case): pictures Wczytajbmp1, G-code Importcnc1, HPGL ImportPLT1, points ImportXYZ1, meshes
/// Wczytajstl1; null for any other file.
QAction* MainControls::*drop_command(const QString& file_name);

}  // namespace velkaro::app
