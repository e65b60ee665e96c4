// The machine's program behind the toolpath table: made from a G-code file or from the table
// itself, its table points mapped to moves, its times estimated; and the texts that show them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/model/job.h"

namespace velkaro {

/// Makes `stream` the program behind the toolpath: table point i (from `first_point` on) belongs
/// to the last move read from a line at or before `point_lines[i - first_point]`; earlier points
/// stand before the program. Then estimates its times with the job's machine, calling `check`
/// now and then (estimate_time); when that throws, no program is known.
void set_machine_program(Geometry& g, const MachineProfile& machine, MoveStream stream,
                         std::size_t first_point, const std::vector<std::uint32_t>& point_lines,
                         const std::function<void()>& check = {});

/// The toolpath's points as the machine's moves, one a point: rapid for a pen-up kind, otherwise
/// at the point's feed, or `feed` where it has none.
MoveStream moves_of_table(const Ttabl_cnc& table, std::int32_t feed);

/// Estimates the known program again with `machine` (after the machine's figures changed).
void estimate_machine_program(Geometry& g, const MachineProfile& machine);

/// Seconds from the program's start to toolpath point `index`; none when no program is known
/// behind the table or the point is beyond it.
std::optional<double> machining_time_at(const Geometry& g, std::size_t index);

/// The whole program's seconds; none when no program is known.
std::optional<double> machining_total(const Geometry& g);

/// `seconds` as h:mm:ss, rounded to whole seconds: "3:12:40", "0:00:05".
std::string clock_text(double seconds);

/// `seconds` as h:mm:ss and in seconds with one decimal: "3:12:40 (11560.4 s)".
std::string duration_text(double seconds);

/// The description-field line: `label` + " " + "3 h 12 min" (or "12 min", or "40 s" under a
/// minute), rounded to whole minutes or seconds.
std::string machining_time_line(const std::string& label, double seconds);

}  // namespace velkaro
