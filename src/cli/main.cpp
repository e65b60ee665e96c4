// velkaro-cli: the batch front end.
#include <langinfo.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <clocale>
#include <iostream>

#include "cli/cli_context.h"
#include "cli/stderr_ui.h"
#include "core/io/output_file.h"
#include "core/settings/regional.h"
#include "core/text/error.h"

namespace {

// The exit status of a command the user stopped with Ctrl+C, as shells report a SIGINT.
constexpr int kExitCancelled = 130;

// The decimal separator and date and time patterns of the user's locale; afterwards LC_NUMERIC
// is "C" again so that no library call depends on it.
velkaro::RegionalSettings regional_from_system() {
    std::setlocale(LC_ALL, "");
    velkaro::RegionalSettings r;
    const std::lconv* lc = std::localeconv();
    // Only "." and "," can be written into numbers the rest of the program reads back.
    r.decimal_separator = lc && lc->decimal_point && lc->decimal_point[0] == ',' ? ',' : '.';
    r.short_date_format = velkaro::wzorzec_qt(nl_langinfo(D_FMT));
    r.long_time_format = velkaro::wzorzec_qt(nl_langinfo(T_FMT));
    std::setlocale(LC_NUMERIC, "C");
    return r;
}

std::filesystem::path program_folder(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    return std::filesystem::absolute(argv0, ec).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velkaro::cli;
    const velkaro::RegionalSettings regional = regional_from_system();
    CLI::App app{"Velkaro: pictures to relief G-code and toolpaths"};
    app.set_version_flag("--version", std::string("velkaro-cli ") + velkaro::kVersja);
    GlobalOptions options;
    add_global_options(app, options);
    app.require_subcommand(0, 1);
    app.footer(
        "Exit status: 0 success, 1 error (the message on stderr), 2 usage error, 130 cancelled by "
        "Ctrl+C (no file written).");
    CommandBody run;
    add_settings_commands(app, run);
    add_picture_commands(app, run);
    add_relief_commands(app, run);
    add_formats_commands(app, run);
    add_paths_commands(app, run);
    add_machine_commands(app, run);
    add_sim_commands(app, run);
    add_plan_commands(app, run);
    add_finish_commands(app, run);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (!run) {
        std::cerr << app.help();
        return 2;
    }
    StderrUi ui;
    CliContext ctx;
    ctx.ui = &ui;
    ctx.job.regional = regional;
    const std::filesystem::path folder = program_folder(argv[0]);
    ctx.load = [&] { load_job(ctx, options, folder); };
    try {
        const int status = run(ctx);
        // The copies of loaded pictures are made durable in the background; the command ends
        // when they are.
        velkaro::wait_background_commits();
        return status;
    } catch (const velkaro::Cancelled&) {
        std::cerr << "Cancelled; no file written\n";
        return kExitCancelled;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
