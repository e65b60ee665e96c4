// Contours and black areas: the tool images "Krawędz" and "Wytnij czarne" and the menu item
// "To border", which change the picture and fill the toolpath.
#include "app/main_window.h"
#include "core/paths/commands.h"

namespace velkaro::app {

namespace {

void Image9Click(TForm1& w) {
    trace_contours(w.job(), w.ui());
}

void ylkokrawdzie1Click(TForm1& w) {
    trace_edges_only(w.job(), w.ui());
}

void Image18Click(TForm1& w) {
    clear_black_areas(w.job(), w.ui());
}

}  // namespace

void connect_paths_commands(TForm1& w) {
    // Each refills the per-pixel table from the picture it changed; undo refills it again.
    w.wire_editing(
        w.controls().Image9, [&w] { Image9Click(w); }, true);
    w.wire_editing(
        w.controls().ylkokrawdzie1, [&w] { ylkokrawdzie1Click(w); }, true);
    w.wire_editing(
        w.controls().Image18, [&w] { Image18Click(w); }, true);
}

}  // namespace velkaro::app
