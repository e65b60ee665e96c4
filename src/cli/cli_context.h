// What every velkaro-cli command gets: the job as the program would have it, and a port.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace CLI {
class App;
}

namespace velkaro::cli {

/// The job loaded from the settings, code and language files the global options name.
struct CliContext {
    Job job;
    UiPort* ui = nullptr;
    /// Loads settings, codes and language texts; called once before a command runs.
    std::function<void()> load;
};

/// The global options, accepted before the command name and after it.
struct GlobalOptions {
    std::string settings;           ///< --settings FILE; empty: kyv.ini beside the program, if any
    std::vector<std::string> sets;  ///< --set KEY=VALUE, applied in this order after the file
    std::string start_codes;        ///< --start-codes FILE; empty: txt_start.txt beside the program
    std::string stop_codes;         ///< --stop-codes FILE; empty: txt_stop.txt beside the program
    std::string machine;            ///< --machine FILE: a GRBL "$$" listing of the machine's figures
};

/// Defines the global options on `app` (subcommands created afterwards fall through to them).
void add_global_options(CLI::App& app, GlobalOptions& options);

/// Loads ctx.job as the program would start (ctx.job.regional filled before): start state for
/// `program_folder`, the settings file, the --set values, the code files, then the language file
/// (a missing one is reported through ctx.ui and loading goes on), then the machine's listing.
/// Never writes a file. Throws
/// Error for a named file that is missing or unreadable, a settings value that does not convert,
/// an unknown --set key, a --set value that does not convert or a malformed machine listing.
void load_job(CliContext& ctx, const GlobalOptions& options, const std::filesystem::path& program_folder);

/// A command's body: returns the exit status (0 success, 1 error).
using CommandBody = std::function<int(CliContext&)>;

/// Each subsystem adds its subcommands to `app`; `run` stores the chosen command's body.
void add_settings_commands(CLI::App& app, CommandBody& run);
void add_picture_commands(CLI::App& app, CommandBody& run);
void add_relief_commands(CLI::App& app, CommandBody& run);
void add_formats_commands(CLI::App& app, CommandBody& run);
void add_paths_commands(CLI::App& app, CommandBody& run);
void add_machine_commands(CLI::App& app, CommandBody& run);
void add_sim_commands(CLI::App& app, CommandBody& run);
void add_plan_commands(CLI::App& app, CommandBody& run);
void add_finish_commands(CLI::App& app, CommandBody& run);

}  // namespace velkaro::cli
