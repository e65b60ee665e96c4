// velkaro-cli commands of the relief subsystem: relief3d and relief25d write the G-code file the
// "Convert to g-code" buttons write, from the settings the front end loaded.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>

#include "cli/cli_context.h"
#include "core/machine/machine_program.h"
#include "core/machine/machining_commands.h"
#include "core/model/toolpath_ops.h"
#include "core/picture/picture_load.h"
#include "core/relief/load_picture.h"
#include "core/relief/relief25d.h"
#include "core/relief/relief3d.h"
#include "core/text/error.h"

namespace velkaro::cli {

namespace {

using Generator = ReliefResult (*)(Job&, UiPort&, const std::filesystem::path&, Clock);

struct ReliefOptions {
    std::string picture;
    std::string output;
    bool stats = false;
};

int run_relief(CliContext& ctx, const ReliefOptions& options, Generator generate) {
    ctx.load();
    Job& job = ctx.job;
    // The generators read the brightness plane and the file is all the command leaves: neither
    // the per-pixel table nor (unless --stats counts it) the toolpath is kept.
    job.relief.keep_pixel_table = false;
    job.relief.keep_toolpath = options.stats;
    load_picture(job, *ctx.ui, options.picture);
    job.picture.naplbmp = options.picture;  // the path as given goes into the header
    kasuj_skale(job.geometry);
    const auto start = std::chrono::steady_clock::now();
    const ReliefResult result = generate(job, *ctx.ui, options.output, local_time_now);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (!result.written) throw Error("The picture \"" + options.picture + "\" has no pixels");
    if (options.stats) {
        std::fprintf(stderr, "pixels %lld, lines %llu, toolpath points %zu, seconds %.3f\n",
                     static_cast<long long>(job.picture.obraz.width()) * job.picture.obraz.height(),
                     static_cast<unsigned long long>(result.lines), job.geometry.tabl_cnc.size(),
                     seconds.count());
        program_of_relief(job, options.output, result);
        std::fprintf(stderr, "total %s\n", duration_text(*machining_total(job.geometry)).c_str());
    }
    return 0;
}

void add_relief_command(CLI::App& app, CommandBody& run, const char* name, const char* description,
                        Generator generate) {
    auto options = std::make_shared<ReliefOptions>();
    CLI::App* cmd = app.add_subcommand(name, description);
    cmd->add_option("picture", options->picture, "Picture file (bmp, jpg, jpeg, png, tif, gif, wmf, ico)")
        ->required();
    cmd->add_option("-o,--output", options->output, "G-code file to write")->required()->type_name("OUT");
    cmd->add_flag(
        "--stats", options->stats,
        "Two lines on stderr at the end: pixels, lines written, toolpath points, generation seconds; "
        "the machining time");
    cmd->callback([&run, options, generate] {
        run = [options, generate](CliContext& ctx) { return run_relief(ctx, *options, generate); };
    });
}

}  // namespace

void add_relief_commands(CLI::App& app, CommandBody& run) {
    add_relief_command(app, run, "relief3d", "Write the 3D relief G-code of a picture", generuj_ufrez);
    add_relief_command(app, run, "relief25d", "Write the 2.5D relief G-code of a picture", generuj_ufrez25d);
}

}  // namespace velkaro::cli
