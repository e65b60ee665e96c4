// The roughing command: the job's relief surface roughed with the roughing cutter into a G-code file.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/plan/rough_plan.h"
#include "core/text/date_format.h"

namespace velkaro {

/// What the roughing command wrote.
struct RoughResult {
    bool written = false;     ///< false when there was no picture (nothing was done)
    std::uint64_t lines = 0;  ///< G-code lines
    std::uint64_t bytes = 0;  ///< file size
    RoughPlan plan;           ///< the plan written
};

/// The name the roughing of picture `naplbmp` proposes: its name without folder and extension and
/// "_rough.cnc" (face.bmp gives face_rough.cnc; no name gives rough.cnc).
std::string rough_file_name(const std::string& naplbmp);

/// The header comment lines of a roughing: the cutter, the layers, the stepover, the stock left
/// and the feeds.
std::vector<std::string> rough_header(const RoughSettings& rs, const RoughPlan& plan, char separator);

/// Writes the roughing of the working picture to `path` with the job's roughing settings, then
/// says so on the status line and beeps. With no picture nothing happens. Throws Error with a
/// clear message when nothing lies below the stock's top (no file is written), when a setting is
/// out of range or the file cannot be written (an earlier file of that name stays); Cancelled on a
/// cancel.
RoughResult write_roughing(Job& job, UiPort& ui, const std::filesystem::path& path,
                           Clock clock = local_time_now);

}  // namespace velkaro
