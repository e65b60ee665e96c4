// The model-file commands: the four imports and "Export CNC" of the file menu, and the cloud,
// PLY and STL buttons, each asking for its file and then running the core command.
#include <QCheckBox>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/view/form_3d.h"
#include "core/formats/export_names.h"
#include "core/formats/model_commands.h"
#include "core/machine/machining_commands.h"
#include "core/model/toolpath_ops.h"
#include "core/settings/settings_file.h"

namespace velkaro::app {

namespace {

// The open dialog shared by the four imports.
const QString kImportFilter =
    "cnc,nc,stl,plt|*.?nc;*.nc;*.ngc;*.gcode;*.tap;*.stl;*.xyz;*.txt;*.plt|stl|*.stl|"
    "cnc,nc|*.?nc;*.nc;*.ngc;*.gcode;*.tap|xyz|*.xyz;*.txt;*.asc|plt|*.plt|All|*.*";

using Import = bool (*)(Job&, UiPort&, const std::filesystem::path&);

// An import: the shared dialog in `folder` beside the program, then `import`; the 3D window
// opens when the import says it has something to show, after `before_show`. The chosen file's
// name is kept in the job for the PLY header. With `refusal_keeps_opis`, an import that says
// nothing to show (it refused the file) leaves the description field as it was before.
void wire_import(TForm1& w, QAction* item, const char* folder, const char* ext, Import import,
                 std::function<void()> before_show = {}, bool refusal_keeps_opis = false) {
    w.wire(item, [&w, folder, ext, import, before_show, refusal_keeps_opis] {
        const QString start = QString::fromStdString(w.job().folders.katgl) + "/" + folder;
        const auto path = w.dialogs().open_file(&w, {start, {}, kImportFilter, ext});
        if (path.empty()) return;
        w.job().ply_source = path.filename().string();
        const QString opis = w.controls().e_opis->text();
        if (!import(w.job(), w.ui(), path)) {
            if (refusal_keeps_opis) w.controls().e_opis->setText(opis);
            return;
        }
        if (before_show) before_show();
        w.show_3d();
    });
}

// A save dialog for an export of `kind`, proposing the picture's name with `ext`.
std::filesystem::path ask_export(TForm1& w, ExportKind kind, const char* ext, const QString& filter) {
    const Job& job = w.job();
    const QString folder = QString::fromStdString(export_folder(job.folders, kind));
    const QString name = QString::fromStdString(proposed_export_name(job.picture.naplbmp, ext));
    return w.dialogs().save_file(&w, {folder, folder + "/" + name, filter, ext});
}

}  // namespace

void connect_formats_commands(TForm1& w) {
    // On this system folder names are case-sensitive: "cnc" beside the program is the CNC folder.
    wire_import(w, w.controls().Importcnc1, "CNC", "cnc", import_cnc_timed);
    wire_import(w, w.controls().ImportPLT1, "plt", "plt", import_plt_timed);
    wire_import(w, w.controls().ImportXYZ1, "xyz", "xyz", import_xyz_command);
    // The mesh import ticks "Light".
    wire_import(
        w, w.controls().Wczytajstl1, "stl", "stl", import_stl_command,
        [&w] { w.form_3d().controls().CheckBox2->setChecked(true); }, true);

    w.wire(w.controls().SaveCNC1, [&w] {
        const auto path = ask_export(w, ExportKind::cnc, "cnc", "cnc|*.cnc;*.nc|All|*.*");
        if (!path.empty()) export_cnc_command(w.job(), w.ui(), path);
    });

    w.wire(w.controls().Image15, [&w] {
        Job& job = w.job();
        kasuj_skale(job.geometry);
        const auto path = ask_export(w, ExportKind::chmura, "xyz", "xyz|*.xyz;*.txt;*.asc|All|*.*");
        w.review_after_command(false, true);
        if (!path.empty() && !export_cloud_command(job, w.ui(), path)) w.drop_review();
    });

    w.wire(w.controls().Image16, [&w] {
        const auto path = ask_export(w, ExportKind::ply, "ply", "ply|*.ply|All|*.*");
        if (path.empty()) return;
        export_ply_command(w.job(), w.ui(), path, w.job().ply_source,
                           [&w] { return zapisz_ini(w.job(), w.ui()); });
    });

    w.wire(w.controls().Image17, [&w] {
        const auto path = ask_export(w, ExportKind::stl, "stl", "stl|*.stl|All|*.*");
        if (path.empty()) return;
        export_stl_command(w.job(), w.ui(), path, [&w] { return zapisz_ini(w.job(), w.ui()); });
    });
}

}  // namespace velkaro::app
