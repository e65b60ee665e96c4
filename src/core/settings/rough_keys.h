// The roughing's keys of the "velkaro" section: the cutter, the layer depth, the stepover, the
// stock to leave and the feeds, each with its allowed range.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/model/params.h"

namespace velkaro {

/// The roughing keys, in the order they are read and written.
inline constexpr std::array<std::string_view, 6> kRoughKeys = {
    "rough_tool", "rough_stepdown", "rough_stepover", "rough_leave", "rough_feed", "rough_plunge"};

/// The index of `key` (any letter case) in kRoughKeys, or -1.
int rough_key_index(std::string_view key);

/// Sets roughing key `index` from `text`: rough_tool "flat:D" or "ball:D" with D above 0 and at
/// most 50 mm; rough_stepdown above 0 and at most 50 mm; rough_stepover "P%" with P above 0 and at
/// most 100, or a length above 0 and at most 50 mm; rough_leave 0 to 10 mm; rough_feed and
/// rough_plunge whole numbers of 1 to 100000 mm/min. Numbers with `separator`. Throws Error naming
/// the key, the text and the range; the setting is then unchanged.
void set_rough_key(JobParams& p, int index, std::string_view text, char separator);

/// The text the settings file stores for roughing key `index`.
std::string rough_key_text(const JobParams& p, int index, char separator);

/// True when roughing key `index` holds its default.
bool rough_key_default(const JobParams& p, int index);

}  // namespace velkaro
