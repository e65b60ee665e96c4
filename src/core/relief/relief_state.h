// Brightness statistics and the shared depth fraction of the last computed point.
#pragma once

#include <cstdint>

namespace velkaro {

/// Statistics of the last fill or brightness test, and `procgleb` of the last point.
struct BrightnessStats {
    std::int32_t minjas = 765;
    std::int32_t maxjas = 0;
    std::int32_t srjas = 0;
    double procgleb = 0;  ///< depth fraction of the point computed last: 0 top, 1 full depth
    char separator =
        '.';  ///< the locale's decimal separator for the model's messages; set by the fill and test
};

}  // namespace velkaro
