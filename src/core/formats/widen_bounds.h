// Widening the bounds by one point, as every reader does for each point it stores and the
// toolpath's bounds do for each of its points.
#pragma once

#include "core/records.h"

namespace velkaro {

/// Each coordinate of `v` greater than `hi` or smaller than `lo` replaces it (strict comparisons,
/// so a coordinate that is not a number changes nothing). `v` is a pktstl or a blxyz.
template <class Point>
inline void widen_bounds(pktstl& lo, pktstl& hi, const Point& v) {
    if (v.x > hi.x) hi.x = v.x;
    if (v.x < lo.x) lo.x = v.x;
    if (v.y > hi.y) hi.y = v.y;
    if (v.y < lo.y) lo.y = v.y;
    if (v.z > hi.z) hi.z = v.z;
    if (v.z < lo.z) lo.z = v.z;
}

}  // namespace velkaro
