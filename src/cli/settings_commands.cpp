// velkaro-cli: the global options, loading the job from the program's files, the settings command.
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/cli_context.h"
#include "core/io/file_io.h"
#include "core/machine/grbl_settings.h"
#include "core/settings/code_files.h"
#include "core/settings/language.h"
#include "core/settings/param_keys.h"
#include "core/settings/settings_file.h"
#include "core/settings/startup.h"
#include "core/settings/velkaro_keys.h"
#include "core/text/error.h"

namespace velkaro::cli {

namespace {

// The named file, or the default one when none was named and it exists; empty for neither.
// A named file that does not exist is an error.
std::filesystem::path choose(const std::string& named, const std::filesystem::path& fallback,
                             const char* what) {
    // An existence check that fails with an error code counts as "does not exist" and throws.
    if (!named.empty()) {
        std::error_code ec;
        if (!std::filesystem::exists(named, ec))
            throw Error(std::string(what) + " \"" + named + "\" does not exist");
        return named;
    }
    // Without a named file, the default is used only if it exists; the empty path tells callers to
    // skip that file.
    return file_exists(fallback) ? fallback : std::filesystem::path();
}

void apply_set(Job& job, UiPort& ui, const std::string& assignment) {
    // The text is split at the first '=', so "a=b=c" sets key "a" to "b=c". The --set validator
    // has already required an '='.
    const std::size_t eq = assignment.find('=');
    const std::string key = assignment.substr(0, eq);
    const bool own = velkaro_key_known(key);
    // The program's own keys are checked first, then the parameter keys; a key in neither list is
    // refused.
    if (!own && !znany_parametr(key)) throw Error("--set: unknown settings key \"" + key + "\"");
    const std::string value = assignment.substr(eq + 1);
    // Values are read with the locale's decimal separator, so "0,5" is accepted in a comma locale.
    const char separator = job.regional.decimal_separator;
    try {
        if (own)
            set_velkaro_key(job.params, key, value, separator);
        else {
            sprawdz_zakres(key, value, separator);  // a value the file would replace is refused here
            ustaw_parametr(job.params, key, value, separator, ui);
        }
    } catch (const Error& e) {
        throw Error(std::string("--set: ") + e.what());
    }
}

}  // namespace

void add_global_options(CLI::App& app, GlobalOptions& options) {
    // fallthrough lets the global options appear after the subcommand's name as well as before it.
    app.fallthrough();
    app.add_option("--settings", options.settings, "Settings file (default: kyv.ini beside the program)")
        ->type_name("FILE");
    app.add_option("--set", options.sets, "Set a parameter after the settings file (repeatable)")
        ->type_name("KEY=VALUE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(CLI::Validator(
            [](std::string& s) { return s.find('=') == std::string::npos ? "expected KEY=VALUE" : ""; }, ""));
    app.add_option("--start-codes", options.start_codes, "Start code file (default: txt_start.txt)")
        ->type_name("FILE");
    app.add_option("--stop-codes", options.stop_codes, "Stop code file (default: txt_stop.txt)")
        ->type_name("FILE");
    app.add_option("--machine", options.machine,
                   "The machine's GRBL settings listing ($$ output) for the machining time")
        ->type_name("FILE");
}

void load_job(CliContext& ctx, const GlobalOptions& options, const std::filesystem::path& program_folder) {
    Job& job = ctx.job;
    UiPort& ui = *ctx.ui;
    // The defaults for the program folder come first. Then the settings file, then each --set in
    // order, then the code files, then the language, then the machine listing, each later step
    // overriding what came before.
    stan_poczatkowy(job, program_folder);

    const auto settings = choose(options.settings, plik_ustawien(job.folders), "Settings file");
    if (!settings.empty()) czytaj_ustawienia(job, ui, settings);
    for (const std::string& assignment : options.sets) apply_set(job, ui, assignment);

    const auto start = choose(options.start_codes, plik_kodow_start(job.folders), "Start code file");
    if (!start.empty()) job.start_codes = czytaj_plik_kodow(start);
    const auto stop = choose(options.stop_codes, plik_kodow_stop(job.folders), "Stop code file");
    if (!stop.empty()) job.stop_codes = czytaj_plik_kodow(stop);

    // The language is read after the --set assignments, so a --set of its key takes effect.
    wczytajwjez(job, ui, job.params.werjez);
    if (!options.machine.empty()) read_grbl_settings_file(options.machine, job.params.machine);
}

void add_settings_commands(CLI::App& app, CommandBody& run) {
    CLI::App* cmd = app.add_subcommand("settings", "Print the effective settings as kyv.ini would hold them");
    // The command prints exactly what load_job produced, with --set values and overrides included.
    cmd->callback([&run] {
        run = [](CliContext& ctx) {
            ctx.load();
            std::cout << tekst_ustawien(ctx.job, "");
            return 0;
        };
    });
}

}  // namespace velkaro::cli
