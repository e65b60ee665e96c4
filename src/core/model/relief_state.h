// Brightness statistics and where the relief walk stands.
#pragma once

#include <cstdint>

namespace velkaro {

/// Statistics of the last fill or brightness test.
struct BrightnessStats {
    std::int32_t minjas = 765;
    std::int32_t maxjas = 0;
    std::int32_t srjas = 0;
    /// The 16-bit brightness range the last test found when it read 16-bit samples (depth_bits
    /// 16); 65535 and 0 after a test that did not.
    std::int32_t minjas16 = 65535;
    std::int32_t maxjas16 = 0;
    /// The locale's decimal separator for the model's messages; set by the fill and the test.
    char separator = '.';
};

/// A previous X no relief point has (they lie at X >= 0): the move after it always writes X.
inline constexpr double kNoPreviousX = -1;
/// A previous Y no relief point has: the first point of a pass always writes Y.
inline constexpr double kNoPreviousY = -1;
/// A previous Z no relief depth reaches: the move after it always writes Z.
inline constexpr double kNoPreviousZ = 997;

/// Where the relief walk stands: the point handled last and the feed word written last.
struct WalkState {
    double ostx = 0, osty = 0, ostz = 0;  ///< X, Y, Z of the point handled last, mm
    double oststx1 = kNoPreviousX;        ///< X where the current run of equal depth ends, mm
    std::int32_t ost_f = 0;               ///< feed word written last, mm/min

    /// The state every pass starts from: at X 0 with Y and Z unknown, so the first point writes
    /// both. The feed written last is kept.
    void start_pass() {
        ostx = 0;
        osty = kNoPreviousY;
        ostz = kNoPreviousZ;
        oststx1 = kNoPreviousX;
    }
};

}  // namespace velkaro
