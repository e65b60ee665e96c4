// The frame-rate caption: every half second or more, two decimals with the regional separator.
#include "core/preview/frame_rate.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(FrameRate, CaptionEveryHalfSecond) {
    FrameRate f;
    f.start(4294967000u);  // the tick counter wraps during the interval
    for (int i = 0; i < 48; ++i) EXPECT_FALSE(f.frame(4294967000u + 10 * i, ','));
    const auto caption = f.frame(4294967000u + 784, ',');
    ASSERT_TRUE(caption);
    EXPECT_EQ(*caption, "KYV [62,50 FPS]");
    EXPECT_FALSE(f.frame(4294967000u + 800, '.'));
}

}  // namespace
}  // namespace velkaro
