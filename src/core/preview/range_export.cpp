// Range exports of the 3D window: writer, beep, data folder and settings.
#include "core/preview/range_export.h"

#include "core/formats/export_names.h"
#include "core/formats/gcode_table.h"
#include "core/formats/hpgl.h"
#include "core/text/error.h"

namespace velkaro {

// The proposal comes only from the picture's name naplbmp, the status text and the extension;
// nothing else in the job is read.
std::string range_export_name(const Job& job, std::string_view status_text, std::string_view ext) {
    return proposed_range_name(job.picture.naplbmp, status_text, ext);
}

namespace {

// Only Error thrown by write is caught: it goes to ui.bl, with no beep and no folder change. Other
// exceptions pass through.
template <typename Write>
bool range_export(Job& job, UiPort& ui, ExportKind kind, const std::filesystem::path& path,
                  const SaveSettings& save, Write write) {
    bool written = false;
    try {
        written = write();
    } catch (const Error& e) {
        ui.bl(e.what());
        return false;
    }
    // The beep needs a true result, but the folder step runs after any write that did not throw.
    // save runs only when folders_after_export reports a change and save is set.
    if (written) ui.beep();
    if (folders_after_export(job.folders, kind, path) && save) save();
    return written;
}

}  // namespace

bool export_range_cnc_command(Job& job, UiPort& ui, const std::filesystem::path& path,
                              const SaveSettings& save) {
    const TrackbarState& t = job.geometry.trackbar;
    // The lambda captures path, t and job by reference. It runs inside range_export before that
    // returns, so the references are still live. The selection is passed as the slider holds it.
    return range_export(job, ui, ExportKind::zakres_cnc, path, save, [&] {
        return zapisz_cnc(job.geometry.tabl_cnc, cnc_program_frame(job.params), t.sel_start, t.sel_end,
                          job.regional.decimal_separator, path);
    });
}

bool export_range_plt_command(Job& job, UiPort& ui, const std::filesystem::path& path,
                              const SaveSettings& save) {
    const TrackbarState& t = job.geometry.trackbar;
    return range_export(job, ui, ExportKind::zakres_plt, path, save, [&] {
        return zapisz_plt(job.geometry.tabl_cnc, job.params.jednplt, t.sel_start, t.sel_end, path);
    });
}

}  // namespace velkaro
