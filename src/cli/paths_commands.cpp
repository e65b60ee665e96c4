// velkaro-cli commands of the paths subsystem.
#include <CLI/CLI.hpp>

#include "cli/cli_context.h"

namespace velkaro::cli {

void add_paths_commands(CLI::App& /*app*/, CommandBody& /*run*/) {}

}  // namespace velkaro::cli
