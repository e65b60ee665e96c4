// Wrappers that add the machine's program and its time to the toolpath commands.
#include "core/machine/machining_commands.h"

#include "core/formats/gcode_moves.h"
#include "core/formats/model_commands.h"
#include "core/machine/machine_program.h"
#include "core/relief/relief25d.h"
#include "core/text/error.h"

namespace velkaro {

namespace {

// Reading a program back on the gauge, in thousandths; a cancel asked for throws Cancelled.
std::function<void(double)> read_back_progress(UiPort& ui) {
    ui.gauge_max(1000);
    ui.gauge_pos(0);
    return [&ui](double share) {
        ui.gauge_pos(static_cast<int>(share * 1000));
        if (ui.process_events()) throw Cancelled();
    };
}

// The program of a finished generator run, shown; a file that cannot be read back is reported.
// A cancel during the reading goes on to the caller and leaves the written file and the
// toolpath, without a program. The toolpath is marked as the relief's, for the simulation's
// comparison with the picture.
ReliefResult timed(Job& job, UiPort& ui, const std::filesystem::path& path, ReliefResult result) {
    if (!result.written) return result;
    job.geometry.relief_toolpath_rev = job.geometry.rev.tabl_cnc;
    try {
        program_of_relief(job, path, result, read_back_progress(ui));
    } catch (const Error& e) {
        ui.bl(e.what());
        return result;
    }
    report_machining_time(job, ui);
    return result;
}

}  // namespace

void program_of_relief(Job& job, const std::filesystem::path& written, const ReliefResult& result,
                       const std::function<void(double)>& progress) {
    job.geometry.program = {};
    MoveStream stream = read_moves_file(written, job.params.machine.arc_tolerance, progress);
    std::function<void()> check;
    if (progress) check = [&progress] { progress(1); };
    set_machine_program(job.geometry, job.params.machine, std::move(stream), result.first_point,
                        result.point_lines, check);
}

void report_machining_time(const Job& job, UiPort& ui, const std::string& above) {
    const auto total = machining_total(job.geometry);
    if (!total) return;
    std::string text =
        (above.empty() ? "" : above + "\n") + machining_time_line(job.texts.txt_machining_time, *total);
    const RefusedLines& refused = job.geometry.program.stream.refused;
    if (refused.count > 0) text += "\n" + refused_lines_text(refused);
    ui.e_opis(text);
}

ReliefResult generuj_ufrez_timed(Job& job, UiPort& ui, const std::filesystem::path& plikwyjsc, Clock clock) {
    return timed(job, ui, plikwyjsc, generuj_ufrez(job, ui, plikwyjsc, clock));
}

ReliefResult generuj_ufrez25d_timed(Job& job, UiPort& ui, const std::filesystem::path& plikwyjsc,
                                    Clock clock) {
    return timed(job, ui, plikwyjsc, generuj_ufrez25d(job, ui, plikwyjsc, clock));
}

bool import_cnc_timed(Job& job, UiPort& ui, const std::filesystem::path& path) {
    std::vector<std::uint32_t> point_lines;
    const bool show = import_cnc_with_lines(job, ui, path, point_lines);
    if (point_lines.size() != job.geometry.tabl_cnc.size() || job.geometry.tabl_cnc.empty()) return show;
    try {
        const std::function<void(double)> progress = read_back_progress(ui);
        set_machine_program(job.geometry, job.params.machine,
                            read_moves_file(path, job.params.machine.arc_tolerance, progress), 0, point_lines,
                            [&progress] { progress(1); });
    } catch (const Error& e) {
        ui.bl(e.what());
        return show;
    }
    report_machining_time(job, ui, "OK");
    return show;
}

bool import_plt_timed(Job& job, UiPort& ui, const std::filesystem::path& path) {
    const bool show = import_plt_command(job, ui, path);
    Geometry& g = job.geometry;
    if (g.tabl_cnc.empty()) return show;
    MoveStream stream = moves_of_table(g.tabl_cnc, job.params.predkpracy);
    g.program = {};
    g.program.stream = std::move(stream);
    g.program.known = true;
    estimate_machine_program(g, job.params.machine);
    report_machining_time(job, ui, "OK");
    return show;
}

}  // namespace velkaro
