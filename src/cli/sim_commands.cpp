// velkaro-cli simulate: the surface a G-code program carves, its rapids into the stock and, with
// a target picture, its deviation from the relief surface; the report goes to stdout in English.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <optional>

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

struct SimulateOptions {
    std::string program;
    std::string tool;
    std::optional<double> cell;
    std::string target;
    std::string stl;
    std::string xyz;
    std::string deviation_png;
};

// Rapids listed one by one before the rest are only counted.
constexpr std::size_t kRapidsListed = 10;

void report_rapids(const Simulation& sim) {
    for (std::size_t k = 0; k < sim.rapids.size() && k < kRapidsListed; ++k)
        std::printf("rapid into stock: line %u, %.3f mm deep\n", sim.rapids[k].line,
                    static_cast<double>(sim.rapids[k].depth_mm));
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
    if (!o.deviation_png.empty() && o.target.empty()) throw Error("--deviation needs --target PICTURE");
    if (o.cell && !(*o.cell > 0)) throw Error("--cell must be above 0 mm");
    const MoveStream stream = read_moves_file(o.program, job.params.machine.arc_tolerance);
    if (stream.refused.count > 0) {
        std::printf("%s\n", refused_lines_text(stream.refused).c_str());
        std::fflush(stdout);
    }
    const SimCutter cutter = o.tool.empty() ? job_cutter(job.params) : parse_tool(o.tool);
    ReliefTarget target;
    if (!o.target.empty()) {
        load_picture(job, ui, o.target);
        target = relief_target(job, ui);
    }
    const double cell =
        o.cell ? *o.cell : simulation_cell(job.params, o.target.empty() ? 0 : job.params.coile);
    const Simulation sim =
        simulate(stream, cutter, cell, static_cast<float>(job.params.sim_stock_top), ui, work_threads());

    std::printf("cutter %s%s\n", describe_cutter(cutter).c_str(),
                cutter.ball_for_none ? " (tool_shape=none: simulated as a ball)" : "");
    std::printf("cells %d x %d at %s mm\n", sim.field.width(), sim.field.height(),
                format_general(sim.field.cell(), '.').c_str());
    report_rapids(sim);
    if (!target.empty()) report_deviation(deviation(sim.field, target));
    std::fflush(stdout);
    if (!o.stl.empty()) write_carved_stl(sim.field, o.stl, ui);
    if (!o.xyz.empty()) write_carved_xyz(sim.field, o.xyz, ui);
    if (!o.deviation_png.empty()) write_deviation_png(sim.field, target, o.deviation_png);
    return 0;
}

}  // namespace

void add_sim_commands(CLI::App& app, CommandBody& run) {
    auto o = std::make_shared<SimulateOptions>();
    CLI::App* cmd = app.add_subcommand("simulate", "Simulate the surface a G-code program carves");
    cmd->add_option("program", o->program, "G-code file")->required();
    cmd->add_option("--tool", o->tool,
                    "Cutter: ball:DIAMETER, flat:DIAMETER or v:ANGLE:DIAMETER (mm, degrees)");
    cmd->add_option("--cell", o->cell, "Cell size, mm (default: sim_cell, the target's pixel or 0.1)");
    cmd->add_option("--target", o->target, "Picture whose relief surface the carving is compared with");
    cmd->add_option("-o,--output", o->stl, "Carved surface as a closed STL solid")->type_name("STL");
    cmd->add_option("--xyz", o->xyz, "Carved surface as one \"x y z\" line per cell");
    cmd->add_option("--deviation", o->deviation_png, "Deviation map as a PNG picture, a pixel per cell");
    cmd->callback([&run, o] { run = [o](CliContext& ctx) { return run_simulate(ctx, *o); }; });
}

}  // namespace velkaro::cli
