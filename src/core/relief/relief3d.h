// The 3D relief generator: the picture as a G-code relief, runs of equal depth merged, optional
// passes, frame and depth-dependent feed; every move also goes to the toolpath table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/text/date_format.h"

namespace velkaro {

/// What a generator run wrote.
struct ReliefResult {
    bool written = false;         ///< false when there was no picture (nothing was done)
    std::uint64_t lines = 0;      ///< G-code lines
    std::uint64_t bytes = 0;      ///< file size
    std::size_t first_point = 0;  ///< the first toolpath point this run appended
    /// For each toolpath point from first_point on, the file line written last before it.
    std::vector<std::uint32_t> point_lines;
};

/// Writes the 3D relief of the working picture to `plikwyjsc` and fills tabl_cnc with its moves,
/// then widens the bounds and beeps. With no picture nothing happens. The file replaces an
/// earlier one only when complete: a write failure or a cancel (process_events true) throws Error
/// and leaves any earlier file intact, and tabl_cnc as far as it got. Without
/// job.relief.keep_toolpath tabl_cnc is emptied and stays empty; the file is the same.
ReliefResult generuj_ufrez(Job& job, UiPort& ui, const std::filesystem::path& plikwyjsc,
                           Clock clock = local_time_now);

}  // namespace velkaro
