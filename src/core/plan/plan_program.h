// A plan's moves and the G-code program that carries them: shared by the roughing and the
// finishing. The moves are planned in millimetres at the written precision; the writer adds the
// header, the start and stop code lists, the set-up lines, motion words where the mode changes and
// feed words where the feed changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/job.h"
#include "core/model/move_stream.h"
#include "core/model/ui_port.h"
#include "core/text/date_format.h"

namespace velkaro {

class GcodeLines;

/// One straight move of a plan to its end point; `feed` 0 is a rapid.
struct PlanMove {
    double x = 0;           ///< mm
    double y = 0;           ///< mm
    double z = 0;           ///< mm
    std::int32_t feed = 0;  ///< mm/min; 0 for a rapid
    bool rapid() const { return feed == 0; }
};

/// A plan: where the tool stands before its first move (at the safe height) and its moves.
struct PlanPath {
    double start_x = 0;
    double start_y = 0;
    double start_z = 0;
    std::vector<PlanMove> moves;
};

/// `v` rounded to the 3 decimals coordinates are written with.
double written_mm(double v);
/// `z` raised to the next multiple of 0.001 mm at or above it (a tip never written lower than
/// planned).
double written_z_up(double z);

/// What a plan program wrote.
struct PlanFileResult {
    std::uint64_t lines = 0;  ///< G-code lines
    std::uint64_t bytes = 0;  ///< file size
};

/// `text` kept to one comment line: control characters (a line break in a file name) become spaces.
std::string plan_comment(std::string text);

/// The first comment lines of a plan program: the program and its version with `title`, the date
/// and time, the source picture with its size in pixels, and the pixel size.
void write_plan_title(GcodeLines& out, const Job& job, const std::string& title, Clock clock);

/// Writes `path` (replacing an earlier file only when complete): the job's header comment lines
/// (the program, the date, the source picture, its pixel size) followed by `header` (each line
/// written after ";"), the start codes, "G90", "G21", the moves with "G0"/"G1" where the mode
/// changes, "F" where the feed changes and only the changed axes, a rapid to `z_wysnad`, the stop
/// codes and "M30". Line numbers as `czy_gennrl` says. Throws Error when the file cannot be written.
PlanFileResult write_plan_program(Job& job, const std::filesystem::path& path,
                                  const std::vector<std::string>& header, const PlanPath& plan,
                                  Clock clock = local_time_now);

/// The plan as the machine's moves (source lines unknown), for the time model.
MoveStream plan_move_stream(const PlanPath& plan);

/// Seconds the machine takes for `moves` from (x, y, z), on the time model of `machine`.
double plan_seconds(const MachineProfile& machine, double x, double y, double z,
                    const std::vector<PlanMove>& moves);

}  // namespace velkaro
