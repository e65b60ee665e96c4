// "Convert to g-code 3D", "Convert to g-code 2.5D" and "Finishing": the save dialog, the data
// folder, the generator, and the view scale and range slider set up for the 3D window afterwards;
// "Roughing": the save dialog and the roughing with the second cutter.
#include "app/main_window.h"
#include "core/formats/export_names.h"
#include "core/machine/machining_commands.h"
#include "core/model/own_text.h"
#include "core/model/toolpath_ops.h"
#include "core/plan/finish_file.h"
#include "core/plan/rough_command.h"
#include "core/relief/relief25d.h"
#include "core/relief/relief3d.h"
#include "core/settings/settings_file.h"
#include "core/settings/startup.h"
#include "core/text/error.h"

namespace velkaro::app {

namespace {

// The save dialog in the CNC folder proposing `proposed`; the chosen folder is remembered. An
// empty path when the user cancels.
std::filesystem::path ask_program_file(TForm1& w, const std::string& proposed) {
    Job& job = w.job();
    const QString folder = QString::fromStdString(job.folders.katdane);
    const QString name = QString::fromStdString(proposed);
    const auto path =
        w.dialogs().save_file(&w, {folder, folder + "/" + name, "cnc|*.cnc;*.nc|All|*.*", "cnc"});
    if (!path.empty()) job.folders.katdane = katalog_programu(path.parent_path());
    return path;
}

// The bounds reset before, the file chosen and the generator run, then with "Auto review 3D"
// the scale and the slider, also when the dialog was cancelled, but not after a failure, after
// the user stopped it, or without a picture (which only says to load one).
void convert(TForm1& w, const char* ext, bool save_settings,
             ReliefResult (*generate)(Job&, UiPort&, const std::filesystem::path&, Clock)) {
    Job& job = w.job();
    kasuj_skale(job.geometry);
    if (job.picture.obraz.empty()) {
        w.ui().kom(own_text(job.texts, "load_picture_first", "load a picture first"));
        return;
    }
    w.review_after_command(true, false);
    const std::string katdane = job.folders.katdane;
    const auto path = ask_program_file(w, proposed_export_name(job.picture.naplbmp, ext));
    if (path.empty()) return;
    if (save_settings && !zapisz_ini(job, w.ui())) return;
    try {
        generate(job, w.ui(), path, local_time_now);
    } catch (const Error&) {
        // The folder does not follow a file that was not written, and the bounds cover the
        // toolpath as it stands for a window that is open.
        job.folders.katdane = katdane;
        if (save_settings) (void)zapisz_ini(job, w.ui());
        minmax_tcnc(job.geometry);
        throw;
    }
}

// The roughing of the picture with the roughing cutter, saved as <picture>_rough.cnc.
void rough(TForm1& w) {
    Job& job = w.job();
    if (job.picture.obraz.empty()) return;
    const auto path = ask_program_file(w, rough_file_name(job.picture.naplbmp));
    if (path.empty()) return;
    if (!zapisz_ini(job, w.ui())) return;
    write_roughing(job, w.ui(), path, local_time_now);
}

// "Finishing": the save dialog proposes <picture>_finish.cnc in the CNC folder; the finish then
// becomes the toolpath with its machining time.
void finish(TForm1& w) {
    Job& job = w.job();
    kasuj_skale(job.geometry);
    w.review_after_command(true, false);
    if (job.picture.obraz.empty()) return;
    const auto path = ask_program_file(w, finish_file_name(job.picture.naplbmp));
    if (path.empty()) return;
    generate_finish_timed(job, w.ui(), path, local_time_now);
}

}  // namespace

void connect_relief_commands(TForm1& w) {
    w.wire(w.controls().Image13, [&w] { convert(w, "cnc", true, generuj_ufrez_timed); });
    w.wire(w.controls().Image14, [&w] { convert(w, "25d.cnc", false, generuj_ufrez25d_timed); });
    w.wire(w.controls().Roughing1, [&w] { rough(w); });
    w.wire(w.controls().ImageRough, [&w] { rough(w); });
    w.wire(w.controls().Finishing1, [&w] { finish(w); });
    w.wire(w.controls().ImageFinish, [&w] { finish(w); });
}

}  // namespace velkaro::app
