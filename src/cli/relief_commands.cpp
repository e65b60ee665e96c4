// velkaro-cli commands of the relief subsystem.
#include <CLI/CLI.hpp>

#include "cli/cli_context.h"

namespace velkaro::cli {

void add_relief_commands(CLI::App& /*app*/, CommandBody& /*run*/) {}

}  // namespace velkaro::cli
