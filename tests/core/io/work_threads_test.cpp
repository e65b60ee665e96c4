// Rows split between two threads: every row worked once, and a failure on either thread reaches
// the caller instead of ending the program.
#include "core/io/work_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace velkaro {
namespace {

// Thread counts of 1, 2 and 5 meet row counts from 0 to 100, some of them fewer rows than threads.
// The counters are atomic because bands may run at the same time.
TEST(SplitRows, EveryRowOnceForAnyCount) {
    for (const int threads : {1, 2, 5})
        for (const int rows : {0, 1, 2, 7, 100}) {
            std::vector<std::atomic<int>> seen(static_cast<std::size_t>(rows));
            split_rows(rows, threads, [&](int first, int end) {
                for (int r = first; r < end; ++r) ++seen[static_cast<std::size_t>(r)];
            });
            for (int r = 0; r < rows; ++r)
                EXPECT_EQ(seen[static_cast<std::size_t>(r)], 1) << rows << " rows, " << r;
        }
}

TEST(SplitRows, AFailureOnEitherThreadReachesTheCaller) {
    const struct {
        const char* name;
        bool calling_throws, other_throws;
        const char* message;  // the one the caller gets
    } cases[] = {
        {"the other band", false, true, "other"},
        {"the calling band", true, false, "calling"},
        {"both", true, true, "calling"},
    };
    // When both bands throw, the calling band's exception is the one that reaches the caller.
    for (const auto& c : cases) {
        std::atomic<int> ended{0};
        try {
            // The test takes the band starting at row 0 as the calling thread's. ended counts
            // every band that started, so 2 shows that a throw in one band did not keep the other
            // from running.
            split_rows(10, 2, [&](int first, int) {
                const bool calling = first == 0;
                ++ended;
                if (calling ? c.calling_throws : c.other_throws)
                    throw std::runtime_error(calling ? "calling" : "other");
            });
            ADD_FAILURE() << c.name;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_EQ(ended, 2) << c.name << ": both bands ran before the failure came back";
    }
}

}  // namespace
}  // namespace velkaro
