// Writing the toolpath to the file a velkaro-cli command names: HPGL for ".plt", G-code otherwise.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/model/job.h"

namespace velkaro::cli {

/// Toolpath indices from `start` to `end` (inclusive) for a range file.
struct ToolpathRange {
    long long start = 0;
    long long end = 0;
};

/// Parses "A:B" (two whole numbers) or "all" (the whole toolpath of `points` points); throws Error.
ToolpathRange parse_toolpath_range(std::string_view text, std::size_t points);

/// Writes the toolpath to `out`: the HPGL range file when the extension is ".plt" (`range`, or
/// the whole toolpath without one); otherwise the "Export CNC" table dump, or the G-code range
/// file with `range`. Returns false, creating no file, when the toolpath is empty; throws Error
/// when the file cannot be written (an earlier file of that name stays intact).
bool write_toolpath_file(const Job& job, const std::filesystem::path& out,
                         const std::optional<ToolpathRange>& range = std::nullopt);

/// write_toolpath_file as a command's last step: an empty toolpath is said on stderr and gives 0,
/// a failure is printed on stderr and gives 1, a written file gives 0.
int write_toolpath_or_report(const Job& job, const std::filesystem::path& out,
                             const std::optional<ToolpathRange>& range = std::nullopt);

}  // namespace velkaro::cli
