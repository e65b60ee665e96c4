// velkaro-cli simulate: the surface a G-code program carves, its rapids into the stock and, with
// a target picture, its deviation from the relief surface; the report goes to stdout in English.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "cli/cli_context.h"
#include "core/formats/gcode_moves.h"
#include "core/io/work_threads.h"
#include "core/relief/load_picture.h"
#include "core/sim/carved_output.h"
#include "core/sim/deviation.h"
#include "core/sim/simulate.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro::cli {

namespace {

// Programs are carved in order, and tools follow them by index. The cell is optional, so a default
// can be chosen once the target is known.
struct SimulateOptions {
    std::vector<std::string> programs;
    std::vector<std::string> tools;
    std::optional<double> cell;
    std::string target;
    std::string stl;
    std::string xyz;
    std::string deviation_png;
};

// Rapids listed one by one before the rest are only counted.
constexpr std::size_t kRapidsListed = 10;

// With several programs each rapid names its file.
void report_rapids(const Simulation& sim, const std::vector<std::string>& programs) {
    // At most kRapidsListed rapids are printed one by one; beyond that a single total line
    // follows.
    for (std::size_t k = 0; k < sim.rapids.size() && k < kRapidsListed; ++k) {
        const RapidIntoStock& r = sim.rapids[k];
        // r.program indexes the programs list, so the file name is printed only when there is more
        // than one program.
        const std::string file = programs.size() > 1 ? programs[r.program] + " " : std::string();
        std::printf("rapid into stock: %sline %u, %.3f mm deep\n", file.c_str(), r.line,
                    static_cast<double>(r.depth_mm));
    }
    if (sim.rapids.size() > kRapidsListed) std::printf("rapid into stock: %zu in all\n", sim.rapids.size());
}

void report_deviation(const Deviation& d) {
    std::printf("gouge max %.3f mm at X %.3f Y %.3f\n", d.gouge_max, d.gouge_x, d.gouge_y);
    std::printf("left max %.3f mm at X %.3f Y %.3f\n", d.left_max, d.left_x, d.left_y);
    std::printf("mean deviation %.3f mm\n", d.mean_abs);
    std::printf("within 0.05 mm %.1f %%\n", 100 * d.within_share);
}

int run_simulate(CliContext& ctx, const SimulateOptions& o) {
    ctx.load();
    Job& job = ctx.job;
    UiPort& ui = *ctx.ui;
    // The arguments are checked before any program or picture is read.
    if (!o.deviation_png.empty() && o.target.empty()) throw Error("--deviation needs --target PICTURE");
    if (o.cell && !(*o.cell > 0)) throw Error("--cell must be above 0 mm");
    // Zero tools gives each program the cutter from the settings, one tool serves every program,
    // and otherwise there must be exactly one tool per program.
    if (o.tools.size() > 1 && o.tools.size() != o.programs.size())
        throw Error("Give one --tool for all the programs or one for each of them");
    std::vector<MoveStream> streams;
    std::vector<SimCutter> cutters;
    for (std::size_t i = 0; i < o.programs.size(); ++i) {
        streams.push_back(read_moves_file(o.programs[i], job.params.machine.arc_tolerance));
        // Refused lines are reported per file, and stdout is flushed so the report comes ahead of
        // any later output.
        if (streams.back().refused.count > 0) {
            const std::string file = o.programs.size() > 1 ? o.programs[i] + ": " : std::string();
            std::printf("%s%s\n", file.c_str(), refused_lines_text(streams.back().refused).c_str());
            std::fflush(stdout);
        }
        cutters.push_back(o.tools.empty() ? job_cutter(job.params)
                                          : parse_tool(o.tools[o.tools.size() == 1 ? 0 : i]));
    }
    // The last cutter is passed only to the single-program simulate, where it is the only one.
    const SimCutter& cutter = cutters.back();
    ReliefTarget target;
    if (!o.target.empty()) {
        load_picture(job, ui, o.target);
        target = relief_target(job, ui);
    }
    // An explicit --cell wins. Otherwise simulation_cell chooses the size, given coile only when
    // there is a target, else 0.
    const double cell =
        o.cell ? *o.cell : simulation_cell(job.params, o.target.empty() ? 0 : job.params.coile);
    const float top = static_cast<float>(job.params.sim_stock_top);
    // A single program is simulated alone; several are carved one after the other into the same
    // stock.
    const Simulation sim = streams.size() == 1
                               ? simulate(streams[0], cutter, cell, top, ui, work_threads())
                               : simulate_programs(streams, cutters, cell, top, ui, work_threads());

    for (std::size_t i = 0; i < cutters.size(); ++i) {
        const std::string file = cutters.size() > 1 ? " (" + o.programs[i] + ")" : std::string();
        std::printf("cutter %s%s%s\n", describe_cutter(cutters[i]).c_str(),
                    cutters[i].ball_for_none ? " (tool_shape=none: simulated as a ball)" : "", file.c_str());
    }
    std::printf("cells %d x %d at %s mm\n", sim.field.width(), sim.field.height(),
                format_general(sim.field.cell(), '.').c_str());
    report_rapids(sim, o.programs);
    // Without --target the target stays empty and no deviation is reported.
    if (!target.empty()) report_deviation(deviation(sim.field, target));
    // stdout is flushed so the whole report appears before the slower file writing starts.
    std::fflush(stdout);
    if (!o.stl.empty()) write_carved_stl(sim.field, o.stl, ui);
    if (!o.xyz.empty()) write_carved_xyz(sim.field, o.xyz, ui);
    // The target is present here, because --deviation without --target was refused at the start.
    if (!o.deviation_png.empty()) write_deviation_png(sim.field, target, o.deviation_png);
    return 0;
}

}  // namespace

void add_sim_commands(CLI::App& app, CommandBody& run) {
    auto o = std::make_shared<SimulateOptions>();
    CLI::App* cmd = app.add_subcommand("simulate", "Simulate the surface a G-code program carves");
    cmd->add_option("program", o->programs, "G-code files, carved one after the other into one stock")
        ->required();
    cmd->add_option("--tool", o->tools,
                    "Cutter: ball:DIAMETER, flat:DIAMETER or v:ANGLE:DIAMETER (mm, degrees); the i-th goes "
                    "with the i-th file, one goes with all")
        ->allow_extra_args(false);
    cmd->add_option("--cell", o->cell, "Cell size, mm (default: sim_cell, the target's pixel or 0.1)");
    cmd->add_option("--target", o->target, "Picture whose relief surface the carving is compared with");
    cmd->add_option("-o,--output", o->stl, "Carved surface as a closed STL solid")->type_name("STL");
    cmd->add_option("--xyz", o->xyz, "Carved surface as one \"x y z\" line per cell");
    cmd->add_option("--deviation", o->deviation_png, "Deviation map as a PNG picture, a pixel per cell");
    cmd->callback([&run, o] { run = [o](CliContext& ctx) { return run_simulate(ctx, *o); }; });
}

}  // namespace velkaro::cli
