// Contours and black areas: the tool images "Krawędz" and "Wytnij czarne" and the menu item
// "To border", which change the picture and fill the toolpath.
#include "app/main_window.h"
#include "core/paths/commands.h"

namespace velkaro::app {

void connect_paths_commands(TForm1& w) {
    w.wire_editing("Image9", [&w] { Image9Click(w.job(), w.ui()); });
    w.wire_editing("ylkokrawdzie1", [&w] { ylkokrawdzie1Click(w.job(), w.ui()); });
    w.wire_editing("Image18", [&w] { Image18Click(w.job(), w.ui()); });
}

}  // namespace velkaro::app
