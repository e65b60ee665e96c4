// velkaro-cli time: how long the machine takes to run G-code files, in total, cutting and rapid,
// and pass by pass for a relief file of this program; several files each and then together.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "cli/cli_context.h"
#include "core/formats/gcode_moves.h"
#include "core/formats/line_pipeline.h"
#include "core/formats/text_scan.h"
#include "core/io/work_threads.h"
#include "core/machine/machine_program.h"
#include "core/machine/time_model.h"

namespace velkaro::cli {

namespace {

// Whether `line` is a pass's comment line, "; ******** <course> k / n" in either language,
// perhaps numbered; `label` then gets its "k / n".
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

// The time at which each pass starts: the end of the last move read before its line. The moves
// end in order, so a pass either starts after moves that have all ended, or waits for the end
// of its last move.
class PassStarts final : public MoveEndSink {
  public:
    /// A pass starts after the program's first `moves` moves, all of them handed to the estimator.
    void start(std::size_t moves) {
        after_.push_back(moves);
        times_.push_back(0);
        if (moves == 0 || moves <= ended_) {
            times_.back() = moves == 0 ? 0.0f : last_seconds_;
            pending_ = after_.size();
        }
    }
    void ended(std::size_t, std::size_t last, double seconds) override {
        ended_ = last + 1;
        last_seconds_ = static_cast<float>(seconds);
        for (; pending_ < after_.size() && after_[pending_] <= ended_; ++pending_)
            times_[pending_] = last_seconds_;
    }
    /// Seconds from the program's start to the start of each pass, in the order given.
    const std::vector<float>& times() const { return times_; }

  private:
    std::vector<std::size_t> after_;
    std::vector<float> times_;
    std::size_t pending_ = 0;  // the first pass whose time is not known yet
    std::size_t ended_ = 0;    // moves ended so far
    float last_seconds_ = 0;   // when the last of them ended
};

// Moves are handed to the estimator in batches of this many, so the program is never kept whole.
constexpr std::size_t kBatch = 4096;

// Prints the estimate of one file and gives its total seconds.
double time_file(CliContext& ctx, const std::string& file) {
    const MachineProfile& machine = ctx.job.params.machine;
    MoveStream batch;
    batch.moves.reserve(kBatch);
    GcodeMoveReader reader(batch, machine.arc_tolerance);
    PassStarts starts;
    TimeEstimator estimator(machine, 0, 0, 0, &starts);
    std::size_t handed = 0;
    const auto hand_over = [&] {
        for (const MachineMove& m : batch.moves) estimator.add(m, batch.settings[m.setting]);
        handed += batch.moves.size();
        batch.moves.clear();
        batch.settings.clear();
    };
    // A line's words and pass label are read on a second thread while this one runs the moves.
    struct Line {
        GcodeMoveReader::Block block;
        bool pass = false;
        std::string label;
    };
    std::vector<std::string> labels;
    for_each_prepared_file_line<Line>(
        file, work_threads(),
        [](std::string_view l, Line& line) {
            line.pass = l.find("********") != std::string_view::npos && pass_label(l, line.label);
            GcodeMoveReader::read_block(l, line.block);
        },
        [&](Line& line) {
            if (line.pass) {
                labels.push_back(std::move(line.label));
                hand_over();
                starts.start(handed);
            }
            reader.take(line.block);
            if (batch.moves.size() >= kBatch) hand_over();
        });
    reader.finish();
    hand_over();
    const TimeEstimate e = estimator.finish(batch.end_dwell_s);
    if (batch.refused.count > 0) std::printf("%s\n", refused_lines_text(batch.refused).c_str());
    std::printf("total %s\n", duration_text(e.total_s).c_str());
    std::printf("cutting %s, %.1f mm\n", duration_text(e.cutting_s).c_str(), e.cutting_mm);
    std::printf("rapid %s, %.1f mm\n", duration_text(e.rapid_s).c_str(), e.rapid_mm);
    if (e.dwell_s > 0) std::printf("dwell %s\n", duration_text(e.dwell_s).c_str());
    const std::vector<float>& times = starts.times();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double from = times[i];
        const double to = i + 1 < labels.size() ? times[i + 1] : e.total_s;
        std::printf("pass %s %s\n", labels[i].c_str(), duration_text(to - from).c_str());
    }
    return e.total_s;
}

// One file: its lines alone. Several (a roughing and a finishing, say): each file's lines under
// its name, then the total of all of them.
int run_time(CliContext& ctx, const std::vector<std::string>& files) {
    ctx.load();
    if (files.size() == 1) {
        time_file(ctx, files.front());
        return 0;
    }
    double total = 0;
    for (const std::string& file : files) {
        std::printf("%s\n", file.c_str());
        std::fflush(stdout);
        total += time_file(ctx, file);
    }
    std::printf("total %s\n", duration_text(total).c_str());
    return 0;
}

}  // namespace

void add_machine_commands(CLI::App& app, CommandBody& run) {
    auto files = std::make_shared<std::vector<std::string>>();
    CLI::App* cmd = app.add_subcommand(
        "time", "Estimate how long a GRBL machine takes to run G-code files (its figures from --machine)");
    cmd->add_option("FILE", *files, "G-code files, run one after the other")->required();
    cmd->callback([&run, files] { run = [files](CliContext& ctx) { return run_time(ctx, *files); }; });
}

}  // namespace velkaro::cli
