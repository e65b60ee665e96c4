// velkaro-cli time: how long the machine takes to run a G-code file, in total, cutting and
// rapid, and pass by pass for a relief file of this program.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "cli/cli_context.h"
#include "core/formats/gcode_moves.h"
#include "core/formats/text_scan.h"
#include "core/io/file_io.h"
#include "core/machine/machine_program.h"
#include "core/machine/time_model.h"

namespace velkaro::cli {

namespace {

// A pass's comment line: "; ******** <course> k / n", in either language, perhaps numbered.
struct Pass {
    std::uint32_t line = 0;
    std::string label;  // "k / n"
};

bool pass_label(std::string_view line, std::string& label) {
    const std::size_t stars = line.find("; ******** ");
    if (stars == std::string_view::npos) return false;
    std::string_view rest = trim_view(line.substr(stars + 11));
    const std::size_t slash = rest.rfind(" / ");
    if (slash == std::string_view::npos) return false;
    const std::size_t space = rest.rfind(' ', slash - 1);
    if (space == std::string_view::npos) return false;
    const std::string_view k = rest.substr(space + 1, slash - space - 1), n = rest.substr(slash + 3);
    const auto digits = [](std::string_view s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(k) || !digits(n)) return false;
    label = std::string(k) + " / " + std::string(n);
    return true;
}

std::vector<Pass> find_passes(std::string_view bytes) {
    std::vector<Pass> passes;
    std::uint32_t number = 0;
    std::string label;
    for_each_line(bytes, [&](std::string_view l) {
        ++number;
        if (l.find("********") != std::string_view::npos && pass_label(l, label))
            passes.push_back({number, label});
        return true;
    });
    return passes;
}

// Seconds at the end of the last move read from a line before `line`.
double time_before_line(const MoveStream& s, const std::vector<float>& ends, std::uint32_t line) {
    const auto it = std::lower_bound(s.moves.begin(), s.moves.end(), line,
                                     [](const MachineMove& m, std::uint32_t l) { return m.line < l; });
    if (it == s.moves.begin()) return 0;
    return ends[static_cast<std::size_t>(it - s.moves.begin()) - 1];
}

int run_time(CliContext& ctx, const std::string& file) {
    ctx.load();
    const MachineProfile& machine = ctx.job.params.machine;
    const std::string bytes = read_file(file);
    const MoveStream stream = read_moves(bytes, machine.arc_tolerance);
    std::vector<float> ends;
    const TimeEstimate e = estimate_time(stream, machine, &ends);
    std::printf("total %s\n", duration_text(e.total_s).c_str());
    std::printf("cutting %s, %.1f mm\n", duration_text(e.cutting_s).c_str(), e.cutting_mm);
    std::printf("rapid %s, %.1f mm\n", duration_text(e.rapid_s).c_str(), e.rapid_mm);
    if (e.dwell_s > 0) std::printf("dwell %s\n", duration_text(e.dwell_s).c_str());
    const std::vector<Pass> passes = find_passes(bytes);
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const double from = time_before_line(stream, ends, passes[i].line);
        const double to =
            i + 1 < passes.size() ? time_before_line(stream, ends, passes[i + 1].line) : e.total_s;
        std::printf("pass %s %s\n", passes[i].label.c_str(), duration_text(to - from).c_str());
    }
    return 0;
}

}  // namespace

void add_machine_commands(CLI::App& app, CommandBody& run) {
    auto file = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand(
        "time", "Estimate how long a GRBL machine takes to run a G-code file (its figures from --machine)");
    cmd->add_option("FILE", *file, "G-code file")->required();
    cmd->callback([&run, file] { run = [file](CliContext& ctx) { return run_time(ctx, *file); }; });
}

}  // namespace velkaro::cli
