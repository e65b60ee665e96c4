// velkaro-cli commands of the picture subsystem.
#include <CLI/CLI.hpp>

#include "cli/cli_context.h"

namespace velkaro::cli {

void add_picture_commands(CLI::App& /*app*/, CommandBody& /*run*/) {}

}  // namespace velkaro::cli
