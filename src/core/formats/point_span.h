// The part of a selection that names existing toolpath points.
#pragma once

#include <algorithm>
#include <cstddef>

namespace velkaro {

/// Half-open index interval [first, end) into a table.
struct PointSpan {
    std::size_t first = 0;
    std::size_t end = 0;
};

/// The selection `odp`..`dop` (inclusive) limited to a table of `n` points; empty when `odp` > `dop`
/// or when nothing of it exists.
inline PointSpan existing_points(std::size_t n, long long odp, long long dop) {
    const long long last = std::min(dop, static_cast<long long>(n) - 1);
    const long long first = std::max(odp, 0LL);
    if (first > last) return {};
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(last) + 1};
}

}  // namespace velkaro
