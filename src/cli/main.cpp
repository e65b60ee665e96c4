// velkaro-cli: the batch front end.
#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/cli_context.h"

int main(int argc, char** argv) {
    using namespace velkaro::cli;
    CLI::App app{"Velkaro: pictures to relief G-code and toolpaths"};
    app.set_version_flag("--version", std::string("velkaro-cli ") + velkaro::kVersja);
    CommandBody run;
    add_settings_commands(app, run);
    add_picture_commands(app, run);
    add_relief_commands(app, run);
    add_formats_commands(app, run);
    add_paths_commands(app, run);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (!run) {
        std::cerr << app.help();
        return 2;
    }
    velkaro::NullUiPort ui;
    CliContext ctx;
    ctx.ui = &ui;
    return run(ctx);
}
