// Model-file commands: reading or writing, then the bounds, scale, slider and folders they keep.
#include "core/formats/model_commands.h"

#include "core/formats/export_names.h"
#include "core/formats/gcode_table.h"
#include "core/formats/hpgl.h"
#include "core/formats/line_file.h"
#include "core/formats/ply.h"
#include "core/formats/point_cloud.h"
#include "core/formats/stl_export.h"
#include "core/formats/stl_import.h"
#include "core/formats/xyz.h"
#include "core/io/file_io.h"
#include "core/model/toolpath_ops.h"
#include "core/model/widen_bounds.h"
#include "core/text/error.h"

namespace velkaro {

namespace {

// True only when the relief's pixel table has both a width and a height; this decides whether the
// preview is enabled after a read.
bool has_pixel_table(const Job& job) {
    return job.relief.tabl_punktow.width() > 0 && job.relief.tabl_punktow.height() > 0;
}

char separator(const Job& job) {
    return job.regional.decimal_separator;
}

// Runs `read` between "Please wait" and "OK", showing a failure on the status line; after a
// read the view scale and the preview's state follow.
template <class Read>
bool read_model(Job& job, UiPort& ui, Read read) {
    // Only Error is caught here: any other exception thrown by `read` (such as a cancel) passes on
    // to the caller without the status line changing to "OK".
    try {
        ui.e_opis("Please wait");
        read();
    } catch (const Error& e) {
        ui.bl(e.what());
        return false;
    }
    ui.e_opis("OK");
    // The scale is derived and the preview updated only after a read that did not throw.
    wylicz_skale(job.geometry);
    ui.enable_preview(has_pixel_table(job));
    return true;
}

}  // namespace

bool import_cnc_command(Job& job, UiPort& ui, const std::filesystem::path& path) {
    // The per-point source lines are collected and then dropped; only the boolean result matters
    // here.
    std::vector<std::uint32_t> unused;
    return import_cnc_with_lines(job, ui, path, unused);
}

bool import_cnc_with_lines(Job& job, UiPort& ui, const std::filesystem::path& path,
                           std::vector<std::uint32_t>& point_lines) {
    Geometry& g = job.geometry;
    const bool read = read_model(job, ui, [&] {
        { const FilePieces opened(path); }  // a file that cannot be opened changes nothing
        // The scale is reset only after the file was shown to open, so an unopenable file leaves
        // the old bounds in place.
        kasuj_skale(g);
        wczytaj_cnc_plik(path, g, job.texts, &point_lines);
    });
    // A read that succeeded but produced no points still returns false, and the range slider is
    // not set up for an empty toolpath.
    if (!read || g.tabl_cnc.empty()) return false;
    ustaw_trackbar3d(g);
    return true;
}

bool import_plt_command(Job& job, UiPort& ui, const std::filesystem::path& path) {
    Geometry& g = job.geometry;
    Ttabl_cnc table;
    // The table is read into a local first, so a failed read leaves the current toolpath, bounds
    // and picture path untouched.
    try {
        table = wczytaj_z_plt1_plik(path, job.params, g.ilm_pp, ui);
    } catch (const Error& e) {
        ui.bl(e.what());
        return false;
    }
    kasuj_skale(g);
    job.picture.naplbmp = path.string();
    g.tabl_cnc = std::move(table);
    // Bumping the revision marks the toolpath as replaced; the G-code program is cleared because
    // it no longer matches the table.
    ++g.rev.tabl_cnc;
    g.program = {};
    ui.e_opis("OK");
    // The bounds are checked and reported before the scale is derived from them.
    spr_minmax_tcnc(g, separator(job), ui);
    wylicz_skale(g);
    // An empty table still gets its scale computed, but the preview and slider are left alone and
    // false is returned.
    if (g.tabl_cnc.empty()) return false;
    ui.enable_preview(true);
    ustaw_trackbar3d(g);
    return true;
}

bool import_xyz_command(Job& job, UiPort& ui, const std::filesystem::path& path) {
    Geometry& g = job.geometry;
    ui.e_opis("Please wait");
    ttabl_plt3d points;
    try {
        points = wczytaj_xyz_plik(path);
    } catch (const Error& e) {
        ui.bl(e.what());
        return false;
    }
    kasuj_skale(g);
    g.tabl_plt3d = std::move(points);
    ++g.rev.tabl_plt3d;
    // The bounds were just reset, so widening by every point gives exactly the box of the new
    // cloud.
    for (const pktstl& p : g.tabl_plt3d) widen_bounds(g.pmin, g.pmax, p);
    wylicz_skale(g);
    ui.e_opis("OK");
    ui.enable_preview(has_pixel_table(job));
    g.trackbar.cnc_layer = true;
    return true;
}

bool import_stl_command(Job& job, UiPort& ui, const std::filesystem::path& path) {
    return read_model(job, ui, [&] {
        // The whole file is read before the scale is reset, so a file that cannot be read changes
        // nothing.
        const std::string bytes = read_file(path);
        kasuj_skale(job.geometry);
        wczytaj_stl(bytes, job.geometry, ui);
    });
}

bool export_cnc_command(Job& job, UiPort& ui, const std::filesystem::path& path) {
    try {
        // A false result (an empty toolpath) returns without a message or beep.
        if (!zapisz_cnc(job.geometry.tabl_cnc, cnc_program_frame(job.params), separator(job), path))
            return false;
    } catch (const Error& e) {
        ui.bl(e.what());
        return false;
    }
    ui.beep();
    return true;
}

namespace {

// Runs one relief export between the folder rules of `kind`; failures go to ui.bl, a cancel
// passes on.
template <typename Write>
bool relief_export(Job& job, UiPort& ui, ExportKind kind, const std::filesystem::path& path,
                   const SaveSettings* save, Write write) {
    try {
        // Settings are saved only when the folder rules ask for it and a save function is given
        // and set; a failed save stops before anything is written. The cloud export passes no save
        // function.
        if (folders_before_export(job.folders, kind, path) && save && *save && !(*save)()) return false;
        write();
    } catch (const Error& e) {
        ui.bl(e.what());
        return false;
    }
    // The folder rules after the export run only once the write succeeded.
    folders_after_export(job.folders, kind, path);
    return true;
}

}  // namespace

bool export_cloud_command(Job& job, UiPort& ui, const std::filesystem::path& path) {
    return relief_export(job, ui, ExportKind::chmura, path, nullptr,
                         [&] { exportdochmpkt(job, ui, path, job.params.znrozdzhp); });
}

bool export_ply_command(Job& job, UiPort& ui, const std::filesystem::path& path, std::string_view zrodlo,
                        const SaveSettings& save) {
    return relief_export(job, ui, ExportKind::ply, path, &save, [&] { exportdoply(job, ui, path, zrodlo); });
}

bool export_stl_command(Job& job, UiPort& ui, const std::filesystem::path& path, const SaveSettings& save) {
    return relief_export(job, ui, ExportKind::stl, path, &save, [&] { exportdostl(job, ui, path); });
}

}  // namespace velkaro
