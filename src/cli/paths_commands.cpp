// velkaro-cli commands of the paths subsystem: contour and clear-black write the toolpath the
// tool images "Krawędz" and "Wytnij czarne" build, as HPGL (".plt") or the "Export CNC" dump.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli_context.h"
#include "cli/toolpath_output.h"
#include "core/paths/commands.h"
#include "core/picture/picture_load.h"
#include "core/relief/load_picture.h"

namespace velkaro::cli {

namespace {

// Each subcommand gets its own PathsOptions, held by a shared_ptr that the run closure copies, so
// the values CLI11 fills during parsing still exist when main calls run after parsing.
struct PathsOptions {
    std::string picture;
    std::string output;
    bool no_flip = false;
};

using PathsCommand = void (*)(Job&, UiPort&, const PathsOptions&);

// The --no-flip flag is registered only on "contour", so no_flip is false unless that flag was
// given there.
void contour(Job& job, UiPort& ui, const PathsOptions& options) {
    if (options.no_flip)
        trace_edges_only(job, ui);
    else
        trace_contours(job, ui);
}

// The options are ignored here; the shared PathsCommand signature lets both commands go through
// add_paths_command.
void clear_black(Job& job, UiPort& ui, const PathsOptions&) {
    clear_black_areas(job, ui);
}

// The subcommand is returned so a caller can add its own flags, as contour does with --no-flip.
CLI::App* add_paths_command(CLI::App& app, CommandBody& run, const char* name, const char* description,
                            PathsCommand command, const std::shared_ptr<PathsOptions>& options) {
    CLI::App* cmd = app.add_subcommand(name, description);
    cmd->add_option("picture", options->picture, "Picture file (bmp, jpg, jpeg, png, tif, gif, wmf, ico)")
        ->required();
    cmd->add_option("-o,--output", options->output, "Toolpath file: HPGL for .plt, otherwise the table dump")
        ->required()
        ->type_name("OUT");
    // CLI11 runs this callback only when the subcommand was parsed; it stores the body that main
    // runs afterwards. The settings load before the picture, the command's edit before the write,
    // and the write's result becomes the exit status.
    cmd->callback([&run, options, command] {
        run = [options, command](CliContext& ctx) {
            ctx.load();
            load_picture(ctx.job, *ctx.ui, options->picture);
            command(ctx.job, *ctx.ui, *options);
            return write_toolpath_or_report(ctx.job, options->output);
        };
    });
    return cmd;
}

}  // namespace

void add_paths_commands(CLI::App& app, CommandBody& run) {
    auto contour_options = std::make_shared<PathsOptions>();
    CLI::App* cmd = add_paths_command(app, run, "contour", "Trace the edges of a picture into a toolpath",
                                      contour, contour_options);
    cmd->add_flag(
        "--no-flip", contour_options->no_flip,
        "Keep the picture's rows downwards (the menu item \"To border\") instead of placing them as the "
        "relief does, with travel at the safe height");
    add_paths_command(
        app, run, "clear-black",
        "Clear the black areas of a picture with the cutter, in millimetres, travelling at the safe height "
        "between separate areas",
        clear_black, std::make_shared<PathsOptions>());
}

}  // namespace velkaro::cli
