// What every velkaro-cli command gets: the job as the program would have it, and a port.
#pragma once

#include <functional>
#include <string>

#include "core/job.h"
#include "core/ui_port.h"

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

/// A command's body: returns the exit status (0 success, 1 error).
using CommandBody = std::function<int(CliContext&)>;

/// Each subsystem adds its subcommands to `app`; `run` stores the chosen command's body.
void add_settings_commands(CLI::App& app, CommandBody& run);
void add_picture_commands(CLI::App& app, CommandBody& run);
void add_relief_commands(CLI::App& app, CommandBody& run);
void add_formats_commands(CLI::App& app, CommandBody& run);
void add_paths_commands(CLI::App& app, CommandBody& run);

}  // namespace velkaro::cli
