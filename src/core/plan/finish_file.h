// The finishing program: the job's finishing settings, the G-code file and the toolpath behind it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/plan/finish_plan.h"
#include "core/relief/relief3d.h"
#include "core/text/date_format.h"

namespace velkaro {

/// The finishing feed: `finish_feed` when above 0, otherwise `predkpracy`.
std::int32_t finish_feed_rate(const JobParams& p);

/// The finish the job's settings ask for: the row distance of the finishing cutter, the pattern,
/// the lifts, the stock's top and travel height, the feed and the machine.
FinishSetup finish_setup(const JobParams& p);

/// Writes the finish of the working picture's relief surface to `path` and makes its moves the
/// toolpath (when job.relief.keep_toolpath): header comments naming the cutter, scallop height,
/// row distance and pattern, the start codes, G90, G21 and the feed, the rows, the stop codes and
/// M30. Nothing is done without a picture. The file replaces an earlier one only when complete;
/// a write failure throws Error and a cancel Cancelled, either leaving any earlier file intact.
ReliefResult generate_finish(Job& job, UiPort& ui, const std::filesystem::path& path,
                             Clock clock = local_time_now);

/// generate_finish, then the file read back as the program behind the toolpath and its machining
/// time in the description field; the toolpath is marked as the picture's, for the simulation.
ReliefResult generate_finish_timed(Job& job, UiPort& ui, const std::filesystem::path& path,
                                   Clock clock = local_time_now);

/// The name the save dialog proposes: the picture's name without its extension and
/// "_finish.cnc" ("finish.cnc" for a picture without a name).
std::string finish_file_name(const std::string& naplbmp);

}  // namespace velkaro
