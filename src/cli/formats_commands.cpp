// velkaro-cli commands of the formats subsystem.
#include <CLI/CLI.hpp>

#include "cli/cli_context.h"

namespace velkaro::cli {

void add_formats_commands(CLI::App& /*app*/, CommandBody& /*run*/) {}

}  // namespace velkaro::cli
