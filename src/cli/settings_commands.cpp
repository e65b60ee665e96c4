// velkaro-cli commands of the settings subsystem.
#include <CLI/CLI.hpp>

#include "cli/cli_context.h"

namespace velkaro::cli {

void add_settings_commands(CLI::App& /*app*/, CommandBody& /*run*/) {}

}  // namespace velkaro::cli
