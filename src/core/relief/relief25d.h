// The 2.5D relief generator: one pass at constant height where a switching code replaces Z
// wherever the relief depth crosses zero.
#pragma once

#include <filesystem>

#include "core/relief/relief3d.h"

namespace velkaro {

/// Writes the 2.5D program of the working picture to `plikwyjsc` and appends its moves to
/// tabl_cnc (not emptied first), then widens the bounds and beeps. With no picture nothing
/// happens. Failures and cancel as for generuj_ufrez. Without job.relief.keep_toolpath nothing is
/// appended and the result's point_lines stay empty; the file is the same.
ReliefResult generuj_ufrez25d(Job& job, UiPort& ui, const std::filesystem::path& plikwyjsc,
                              Clock clock = local_time_now);

}  // namespace velkaro
