// The formats commands of the main window's menus and tool buttons.
#include "app/main_window.h"

namespace velkaro::app {

void connect_formats_commands(TForm1& w) { (void)w; }

}  // namespace velkaro::app
