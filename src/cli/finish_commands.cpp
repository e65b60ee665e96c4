// velkaro-cli finish: the finishing program of a picture's relief, with the finishing keys'
// values overridden by the options given.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>

#include "cli/cli_context.h"
#include "core/machine/machine_program.h"
#include "core/machine/machining_commands.h"
#include "core/model/toolpath_ops.h"
#include "core/plan/finish_file.h"
#include "core/relief/load_picture.h"
#include "core/settings/velkaro_keys.h"
#include "core/text/error.h"

namespace velkaro::cli {

namespace {

// An empty string means the option was not given, so the value from the settings stays.
struct FinishOptions {
    std::string picture;
    std::string output;
    std::string tool, scallop, stepover, pattern, feed;
    bool skip_top = false;
    bool stats = false;
};

int run_finish(CliContext& ctx, const FinishOptions& o) {
    // The settings are loaded first, so the option values set below override them.
    ctx.load();
    Job& job = ctx.job;
    // Option values are read as the settings file's keys are, with "." as the decimal mark.
    const auto set = [&job](const char* key, const std::string& text, const char* option) {
        if (text.empty()) return;
        try {
            set_velkaro_key(job.params, key, text, '.');
        } catch (const Error& e) {
            throw Error(std::string(option) + ": " + e.what());
        }
    };
    set("finish_tool", o.tool, "--tool");
    set("finish_scallop", o.scallop, "--scallop");
    set("finish_stepover", o.stepover, "--stepover");
    set("finish_pattern", o.pattern, "--pattern");
    set("finish_feed", o.feed, "--feed");
    // The flag can only switch skipping on; without it, the value from the settings stays.
    if (o.skip_top) job.params.finish_skip_top = true;
    job.relief.keep_pixel_table = false;
    // The toolpath is kept only for --stats, which counts its points and computes the program's
    // machining time.
    job.relief.keep_toolpath = o.stats;
    load_picture(job, *ctx.ui, o.picture);
    job.picture.naplbmp = o.picture;
    kasuj_skale(job.geometry);
    // The timing covers only generate_finish, not the loading of the picture.
    const auto start = std::chrono::steady_clock::now();
    const ReliefResult result = generate_finish(job, *ctx.ui, o.output, local_time_now);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    // If nothing was written, the picture has no pixels, and the command ends with an Error.
    if (!result.written) throw Error("The picture \"" + o.picture + "\" has no pixels");
    if (o.stats) {
        // Width times height is computed in long long, so a 50000 by 50000 picture (2,500,000,000
        // pixels) does not overflow int.
        std::fprintf(stderr, "pixels %lld, lines %llu, toolpath points %zu, seconds %.3f\n",
                     static_cast<long long>(job.picture.obraz.width()) * job.picture.obraz.height(),
                     static_cast<unsigned long long>(result.lines), job.geometry.tabl_cnc.size(),
                     seconds.count());
        // The machining time is worked out only here, after the file is written, for the second
        // stats line.
        program_of_relief(job, o.output, result);
        std::fprintf(stderr, "total %s\n", duration_text(*machining_total(job.geometry)).c_str());
    }
    return 0;
}

}  // namespace

void add_finish_commands(CLI::App& app, CommandBody& run) {
    // The options live in a shared_ptr held by the callback and by the stored body, so they
    // outlive this function.
    auto o = std::make_shared<FinishOptions>();
    CLI::App* cmd =
        app.add_subcommand("finish", "Write the finishing G-code of a picture's relief by scallop height");
    cmd->add_option("picture", o->picture, "Picture file (bmp, jpg, jpeg, png, tif, gif, wmf, ico)")
        ->required();
    cmd->add_option("-o,--output", o->output, "G-code file to write")->required()->type_name("OUT");
    cmd->add_option("--tool", o->tool, "Finishing cutter: ball:D, flat:D or v:ANGLE:D (mm, degrees)")
        ->type_name("CUTTER");
    auto* scallop = cmd->add_option("--scallop", o->scallop, "Scallop height in mm")->type_name("MM");
    auto* stepover =
        cmd->add_option("--stepover", o->stepover, "Distance between rows in mm, instead of the scallop")
            ->type_name("MM");
    // Giving both --scallop and --stepover is a parse error.
    scallop->excludes(stepover);
    cmd->add_option("--pattern", o->pattern, "rows (along X), columns (along Y) or both")
        ->type_name("PATTERN");
    cmd->add_flag("--skip-top", o->skip_top, "Lift over what only brushes the top where that is faster");
    cmd->add_option("--feed", o->feed, "Feed in mm/min (0: the relief's feed)")->type_name("F");
    cmd->add_flag(
        "--stats", o->stats,
        "Two lines on stderr at the end: pixels, lines written, toolpath points, generation seconds; "
        "the machining time");
    // The callback runs when finish is chosen on the command line and only stores the body in run;
    // run is captured by reference, so it must outlive parsing.
    cmd->callback([&run, o] { run = [o](CliContext& ctx) { return run_finish(ctx, *o); }; });
}

}  // namespace velkaro::cli
