// A fast check of a straight move of a ball against the gouge rule: the lowest point of the swept
// ball on each pixel centre's vertical line, in closed form, instead of a search along the move.
#pragma once

#include "core/relief/tip_height.h"

namespace velkaro {

/// How far the straight move of `tip`'s cutter from a to b dips below the rule at worst, as
/// TipHeight::shortfall gives it: for a ball in closed form (the swept ball is a capsule, and the
/// lowest point of each centre's vertical line inside it is a root of a quadratic), for other
/// shapes through TipHeight::shortfall.
double move_shortfall(const TipHeight& tip, const TipPoint& a, const TipPoint& b);

/// True when move_shortfall(tip, a, b) exceeds `slack`; for a ball it passes over every pixel
/// centre that a bound from below (the move's lower end plus the cutter's height at the centre's
/// least distance from the move) already clears, and stops at the first that dips.
bool move_dips(const TipHeight& tip, const TipPoint& a, const TipPoint& b, double slack);

}  // namespace velkaro
