// Opening and saving the working picture; the "Edycja (edit)" menu and the filter tool images.
#include "app/main_window.h"
#include "core/picture/picture_load.h"
#include "core/relief/load_picture.h"

namespace velkaro::app {

namespace {

// Besides the listed kinds, JPEG under its other names and GIF, which the loader also reads.
// The first group's name comes from the language file.
const QString kPictureFilter =
    "|*.bmp;*.jpg;*.tif;*.png;*.wmf;*.ico;*.jpeg;*.jpe;*.jfif;*.gif|bmp|*.bmp|"
    "jpg|*.jpg;*.jpeg;*.jpe;*.jfif|tif|*.tif*|wmf|*.wmf|png|*.png|ico|*.ico|gif|*.gif|all|*.*";

void open_picture(TForm1& w) {
    Job& job = w.job();
    const auto path = w.dialogs().open_file(
        &w, {QString::fromStdString(job.folders.katimport),
             {},
             QString::fromStdString(w.caption("filter_supported", "Obsługiwane")) + kPictureFilter,
             "bmp"});
    if (!path.empty() && wczytajbmp(job, w.ui(), path)) {
        job.picture.undo.clear();  // the edits of another picture cannot be taken back on this one
        w.show_picture();
        w.show_view(false);
        w.show_sizes();
        w.setWindowTitle(QString::fromStdString(job.picture.caption));
    }
    w.czy_wcztany_obr();
}

void save_picture(TForm1& w) {
    const QString proposed = QString::fromStdString(proponowana_nazwa_bmp(w.job()));
    const auto path = w.dialogs().save_file(&w, {{}, proposed, "Bitmapy (*.bmp)|*.bmp", "bmp"});
    if (!path.empty()) zapisz_bmp(w.job(), path);
}

}  // namespace

void connect_picture_commands(TForm1& w) {
    w.wire(w.controls().Wczytajbmp1, [&w] { open_picture(w); });
    w.wire(w.controls().Image11, [&w] { open_picture(w); });
    w.wire(w.controls().Zapiszbmp1, [&w] { save_picture(w); });
}

}  // namespace velkaro::app
