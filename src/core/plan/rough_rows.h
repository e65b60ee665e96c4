// The gouge-free tip heights of a flat cutter along a row of pixel centres, fast: the cutter's
// circle covers whole runs of centres in each picture row, so each height is the largest of a
// sliding maximum per picture row.
#pragma once

#include <cstdint>
#include <vector>

#include "core/relief/tip_height.h"

namespace velkaro {

/// For a flat cutter of `radius` mm over `surface` + `leave`: `tip` gets, for every column c of
/// table row `row`, the largest S + leave over the centres within `radius` + `widen` mm of the centre
/// (c, row), that is the gouge-free tip height there, or higher by what `widen` adds. -infinity
/// where no centre is within reach (never, for `radius` at least 0).
void flat_row_tips(const ReliefSurface& surface, double radius, double leave, double widen, std::int32_t row,
                   std::vector<double>& tip);

}  // namespace velkaro
