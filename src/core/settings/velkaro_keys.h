// The keys of the settings file's "velkaro" section: settings of this program beyond the
// "param" keys, stored only while they differ from their defaults.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/model/params.h"

namespace velkaro {

/// The section that holds these keys.
inline constexpr std::string_view kVelkaroSection = "velkaro";

/// The keys of the section, in the order they are read and written.
inline constexpr std::array<std::string_view, 28> kVelkaroKeys = {"tool_shape",
                                                                  "tool_angle",
                                                                  "machine_rate_x",
                                                                  "machine_rate_y",
                                                                  "machine_rate_z",
                                                                  "machine_accel_x",
                                                                  "machine_accel_y",
                                                                  "machine_accel_z",
                                                                  "machine_junction",
                                                                  "machine_idle_delay",
                                                                  "machine_arc_tolerance",
                                                                  "sim_cell",
                                                                  "sim_stock_top",
                                                                  "sim_auto",
                                                                  "depth_bits",
                                                                  "rough_tool",
                                                                  "rough_stepdown",
                                                                  "rough_stepover",
                                                                  "rough_leave",
                                                                  "rough_feed",
                                                                  "rough_plunge",
                                                                  "finish_tool",
                                                                  "finish_feed",
                                                                  "finish_scallop",
                                                                  "finish_stepover",
                                                                  "finish_pattern",
                                                                  "finish_skip_top",
                                                                  "finish_tolerance"};

/// True when `key` (any letter case) is a key of the "velkaro" section.
bool velkaro_key_known(std::string_view key);

/// Sets the setting `key` from `text`: tool_shape one of none, flat, ball, v (any letter case,
/// blanks around it allowed);
/// tool_angle a decimal number with `separator`, above 0 and below 180 degrees; each machine_...
/// key a decimal number with `separator` in its figure's machine_figure_range; sim_cell a decimal
/// number of at least 0 mm (0: automatic); sim_stock_top any finite decimal number of mm; sim_auto
/// "1" or "0"; depth_bits "8" or "16"; the rough_ keys as set_rough_key says; the finish_ keys as
/// set_finish_key reads them. Throws Error naming the key and the text for an unknown key or a
/// refused value; the setting is then unchanged.
void set_velkaro_key(JobParams& p, std::string_view key, std::string_view text, char separator);

/// The text the settings file stores for `key` (numbers in the general form with `separator`).
/// Throws Error for an unknown key.
std::string velkaro_key_text(const JobParams& p, std::string_view key, char separator);

/// True when the setting `key` holds its default value, so the file does not store it.
bool velkaro_key_default(const JobParams& p, std::string_view key);

/// The name the settings file uses for `shape`: "none", "flat", "ball" or "v".
std::string_view tool_shape_name(ToolShape shape);

}  // namespace velkaro
