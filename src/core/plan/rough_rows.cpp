// Sliding maxima over picture rows for the flat cutter's tip heights.
#include "core/plan/rough_rows.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace velkaro {

namespace {

// out[c] = max(values[c - w .. c + w]) within the row, by a monotone queue.
void sliding_max(const float* values, std::int32_t n, std::int32_t w, std::vector<float>& out,
                 std::vector<std::int32_t>& queue) {
    out.resize(static_cast<std::size_t>(n));
    // Each column is pushed at most once, so the queue never holds more than n indices and tail
    // never runs past the buffer.
    queue.resize(static_cast<std::size_t>(n) + 1);
    std::size_t head = 0, tail = 0;
    std::int32_t next = 0;  // the next column to enter the window
    for (std::int32_t c = 0; c < n; ++c) {
        const std::int32_t last = std::min(n - 1, c + w);
        for (; next <= last; ++next) {
            while (tail > head && values[queue[tail - 1]] <= values[next]) --tail;
            // Columns no larger than the newcomer were popped first, so the values along the queue
            // strictly decrease and the front is the window's maximum.
            queue[tail++] = next;
        }
        while (queue[head] < c - w) ++head;
        // Indices left of c - w were dropped above, so the front lies in the window. Example:
        // values 1, 3, 2 with w = 1 give 3, 3, 3.
        out[static_cast<std::size_t>(c)] = values[queue[head]];
    }
}

}  // namespace

void flat_row_tips(const ReliefSurface& s, double radius, double leave, double widen, std::int32_t row,
                   std::vector<double>& tip) {
    const std::int32_t w = s.width;
    // Starting at -infinity lets the first picture row in reach set each column, and later rows
    // only raise it.
    tip.assign(static_cast<std::size_t>(w), -std::numeric_limits<double>::infinity());
    const double reach = radius + widen;
    // Picture rows either side whose centres can lie within reach, e.g. reach 1.2 mm and coile 0.5
    // give 2.
    const auto rows = static_cast<std::int32_t>(std::floor(reach / s.coile));
    std::vector<float> maxima;
    std::vector<std::int32_t> queue;
    for (std::int32_t dy = -rows; dy <= rows; ++dy) {
        const std::int32_t r = row + dy;
        if (r < 0 || r >= s.height) continue;
        const double across = reach * reach - (dy * s.coile) * (dy * s.coile);
        if (across < 0) continue;
        // Half-width in columns of the reach circle's chord at this row: reach 1.2, coile 0.5, dy
        // 1 give sqrt(1.44 - 0.25) = 1.09 mm, so half = 2.
        const auto half = static_cast<std::int32_t>(std::floor(std::sqrt(across) / s.coile));
        sliding_max(&s.z[static_cast<std::size_t>(r) * static_cast<std::size_t>(w)], w, half, maxima, queue);
        // The tip over column c is the maximum over every picture row of that row's sliding
        // maximum, lifted by leave.
        for (std::size_t c = 0; c < tip.size(); ++c)
            tip[c] = std::max(tip[c], static_cast<double>(maxima[c]) + leave);
    }
}

}  // namespace velkaro
