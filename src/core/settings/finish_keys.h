// The finishing keys of the settings file's "velkaro" section: the cutter, the scallop height or
// row distance, the pattern, the lifts over the top, the feed and the merging tolerance.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/model/params.h"

namespace velkaro {

/// The finishing keys, in the order they are read and written.
inline constexpr std::array<std::string_view, 7> kFinishKeys = {
    "finish_tool",    "finish_feed",     "finish_scallop",  "finish_stepover",
    "finish_pattern", "finish_skip_top", "finish_tolerance"};

/// True when `key` (any letter case) is one of kFinishKeys.
bool finish_key_known(std::string_view key);

/// Sets the finishing setting `key` from `text`: finish_tool empty (the relief's cutter) or
/// "ball:D", "flat:D", "v:ANGLE:D"; finish_scallop a number of mm from 0.001 to 5; finish_stepover
/// 0 (from the scallop) or up to 100 mm; finish_pattern rows, columns or both (any letter case);
/// finish_skip_top "1" or "0"; finish_feed a whole number of mm/min from 0 (the relief's feed) to
/// 100000; finish_tolerance 0 to 1 mm. Numbers take `separator`. Throws Error naming the key, the
/// text and the allowed values for a refused value; the setting is then unchanged.
void set_finish_key(JobParams& p, std::string_view key, std::string_view text, char separator);

/// The text the settings file stores for the finishing key `key`.
std::string finish_key_text(const JobParams& p, std::string_view key, char separator);

/// True when the finishing setting `key` holds its default.
bool finish_key_default(const JobParams& p, std::string_view key);

/// The name of a pattern in the settings file: "rows", "columns" or "both".
std::string_view finish_pattern_name(FinishPattern pattern);

}  // namespace velkaro
