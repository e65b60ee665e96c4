// velkaro-cli rough: the roughing of a picture's relief with a second cutter, from the settings
// the front end loaded; its options override the roughing keys.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "cli/cli_context.h"
#include "core/machine/machine_program.h"
#include "core/plan/rough_command.h"
#include "core/relief/load_picture.h"
#include "core/settings/velkaro_keys.h"
#include "core/text/error.h"

namespace velkaro::cli {

namespace {

// The optionals let only the options actually given override a key; absent ones leave the value
// from the settings file and --set.
struct RoughOptions {
    std::string picture;
    std::string output;
    std::optional<std::string> tool, stepdown, stepover, leave, feed, plunge;
    bool stats = false;
};

// The settings load first, so these overrides win over both the settings file and --set.
int run_rough(CliContext& ctx, const RoughOptions& o) {
    ctx.load();
    Job& job = ctx.job;
    // The options are read like the keys, with "." as the decimal mark.
    const std::pair<const char*, const std::optional<std::string>*> keys[] = {
        {"rough_tool", &o.tool},   {"rough_stepdown", &o.stepdown}, {"rough_stepover", &o.stepover},
        {"rough_leave", &o.leave}, {"rough_feed", &o.feed},         {"rough_plunge", &o.plunge}};
    for (const auto& [key, value] : keys)
        if (*value) set_velkaro_key(job.params, key, **value, '.');
    // Only the G-code file is produced, so the per-pixel table is not kept.
    job.relief.keep_pixel_table = false;
    load_picture(job, *ctx.ui, o.picture);
    // The picture path is stored as typed on the command line.
    job.picture.naplbmp = o.picture;
    // The timing covers only the writing of the roughing, not loading the settings or the picture.
    const auto start = std::chrono::steady_clock::now();
    const RoughResult r = write_roughing(job, *ctx.ui, o.output, local_time_now);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    // An unwritten result becomes an Error, which main reports with exit status 1.
    if (!r.written) throw Error("The picture \"" + o.picture + "\" has no pixels");
    // The statistics go to stderr, so they stay apart from anything written to stdout.
    if (o.stats) {
        std::fprintf(stderr, "layers %d, deepest %.3f mm, pieces %zu, links at depth %zu, lifts %zu\n",
                     r.plan.layers, r.plan.deepest, r.plan.pieces, r.plan.links_down, r.plan.lifts);
        std::fprintf(stderr, "moves %zu, lines %llu, seconds %.3f\n", r.plan.path.moves.size(),
                     static_cast<unsigned long long>(r.lines), seconds.count());
        std::fprintf(stderr, "total %s\n", duration_text(r.plan.seconds).c_str());
    }
    return 0;
}

}  // namespace

void add_plan_commands(CLI::App& app, CommandBody& run) {
    auto o = std::make_shared<RoughOptions>();
    CLI::App* cmd =
        app.add_subcommand("rough", "Write the roughing of a picture's relief with a second cutter");
    cmd->add_option("picture", o->picture, "Picture file (bmp, jpg, jpeg, png, tif, gif, wmf, ico)")
        ->required();
    cmd->add_option("-o,--output", o->output, "G-code file to write")->required()->type_name("OUT");
    cmd->add_option("--tool", o->tool, "Roughing cutter: flat:DIAMETER or ball:DIAMETER (mm)");
    cmd->add_option("--stepdown", o->stepdown, "Depth of one layer, mm");
    cmd->add_option("--stepover", o->stepover, "Distance between rows: mm, or P% of the cutter's diameter");
    cmd->add_option("--leave", o->leave, "Stock left on the surface, mm");
    cmd->add_option("--feed", o->feed, "Cutting feed, mm/min");
    cmd->add_option("--plunge", o->plunge, "Plunge feed, mm/min");
    cmd->add_flag("--stats", o->stats,
                  "Three lines on stderr at the end: layers and links, moves, lines and generation seconds; "
                  "the machining time");
    // Only this subcommand's callback sets run, so main sees a body only when "rough" was parsed.
    cmd->callback([&run, o] { run = [o](CliContext& ctx) { return run_rough(ctx, *o); }; });
}

}  // namespace velkaro::cli
