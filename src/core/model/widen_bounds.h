// Widening the bounds by one point, as every reader does for each point it stores and the
// toolpath's bounds do for each of its points.
#pragma once

#include "core/model/records.h"

namespace velkaro {

/// Each coordinate of `v` greater than `hi` or smaller than `lo` replaces it (strict comparisons,
/// so a coordinate that is not a number changes nothing). `v` is a pktstl or a blxyz.
template <class Point>
inline void widen_bounds(pktstl& lo, pktstl& hi, const Point& v) {
    // Written as selections, which compile to min/max instructions with the same rule.
    hi.x = v.x > hi.x ? v.x : hi.x;
    lo.x = v.x < lo.x ? v.x : lo.x;
    hi.y = v.y > hi.y ? v.y : hi.y;
    lo.y = v.y < lo.y ? v.y : lo.y;
    hi.z = v.z > hi.z ? v.z : hi.z;
    lo.z = v.z < lo.z ? v.z : lo.z;
}

}  // namespace velkaro
