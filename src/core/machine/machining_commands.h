// The commands that make a toolpath, followed by the machine's program behind it and its
// estimated machining time in the description field: the relief generators and the G-code and
// HPGL imports. Each has the signature of the command it wraps.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/relief/relief3d.h"

namespace velkaro {

/// Reads the file a generator run just wrote as the machine runs it and makes it the program
/// behind the toolpath, its points mapped through `result`; estimates it. Throws Error when the
/// file cannot be read, and what `progress` throws (read_moves_file); the program is then unknown.
void program_of_relief(Job& job, const std::filesystem::path& written, const ReliefResult& result,
                       const std::function<void(double)>& progress = {});

/// Shows "Machining time ≈ ..." in the description field when a program is known, as a line
/// under `above` (the field's text the command left there) when that is not empty, and under it
/// the lines of the program the controller would refuse (refused_lines_text), when any.
void report_machining_time(const Job& job, UiPort& ui, const std::string& above = "");

/// generuj_ufrez, then program_of_relief and the time in the description field. The reading
/// back shows on the gauge; a cancel there throws Cancelled and keeps the written file and the
/// toolpath, without a program or a time.
ReliefResult generuj_ufrez_timed(Job& job, UiPort& ui, const std::filesystem::path& plikwyjsc, Clock clock);

/// generuj_ufrez25d, then program_of_relief and the time in the description field.
ReliefResult generuj_ufrez25d_timed(Job& job, UiPort& ui, const std::filesystem::path& plikwyjsc,
                                    Clock clock);

/// import_cnc_command, then the file read as the machine runs it behind the toolpath and the time
/// in the description field, under its "OK". A file whose import failed gets no program; a cancel
/// of the reading back throws Cancelled and keeps the imported toolpath, without a program.
bool import_cnc_timed(Job& job, UiPort& ui, const std::filesystem::path& path);

/// import_plt_command, then the pen's moves behind the toolpath (pen down at the job's feed) and
/// the time in the description field, under its "OK".
bool import_plt_timed(Job& job, UiPort& ui, const std::filesystem::path& path);

}  // namespace velkaro
