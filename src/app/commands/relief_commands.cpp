// "Convert to g-code 3D" and "Convert to g-code 2.5D": the save dialog, the data folder, the
// generator, and the view scale and range slider set up for the 3D window afterwards.
#include "app/main_window.h"
#include "core/formats/export_names.h"
#include "core/machine/machining_commands.h"
#include "core/model/own_text.h"
#include "core/model/toolpath_ops.h"
#include "core/relief/relief25d.h"
#include "core/relief/relief3d.h"
#include "core/settings/settings_file.h"
#include "core/settings/startup.h"
#include "core/text/error.h"

namespace velkaro::app {

namespace {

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
    const QString folder = QString::fromStdString(job.folders.katdane);
    const QString name = QString::fromStdString(proposed_export_name(job.picture.naplbmp, ext));
    const auto path =
        w.dialogs().save_file(&w, {folder, folder + "/" + name, "cnc|*.cnc;*.nc|All|*.*", "cnc"});
    if (path.empty()) return;
    const std::string katdane = job.folders.katdane;
    job.folders.katdane = katalog_programu(path.parent_path());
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

}  // namespace

void connect_relief_commands(TForm1& w) {
    w.wire(w.controls().Image13, [&w] { convert(w, "cnc", true, generuj_ufrez_timed); });
    w.wire(w.controls().Image14, [&w] { convert(w, "25d.cnc", false, generuj_ufrez25d_timed); });
}

}  // namespace velkaro::app
