// Large zero-filled blocks and the thread count.
#include "core/io/big_memory.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <cstdint>
#include <vector>

#include "core/io/work_threads.h"
#include "support/scoped_threads.h"

namespace velkaro {
namespace {

// The sizes cover an empty block, a single byte, sizes on each side of kHugePage and one that is
// not a multiple of it. Alignment is checked only for blocks of at least kHugePage.
TEST(ZeroedArray, ZeroFilledWritableAndHugeBlocksAligned) {
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{4096}, kHugePage - 1, kHugePage, 3 * kHugePage + 5}) {
        ZeroedArray<std::uint8_t> a(count);
        ASSERT_EQ(a.size(), count);
        std::size_t nonzero = 0;
        for (std::size_t i = 0; i < count; ++i) nonzero += a[i] != 0;
        EXPECT_EQ(nonzero, 0u) << count;
        if (count >= kHugePage) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.data()) % kHugePage, 0u) << count;
        }
        if (count == 0) continue;
        // The last byte is written before the first, so with a count of 1 that one byte ends as 1,
        // which is why the copy's last byte is then expected to be 1.
        a[count - 1] = 2;
        a[0] = 1;
        // The copy is taken before a[0] becomes 3, so copy[0] staying 1 shows the copy has its own
        // bytes. The move then leaves a with size 0.
        const ZeroedArray<std::uint8_t> copy(a);
        a[0] = 3;
        EXPECT_EQ(copy[0], 1);
        EXPECT_EQ(copy[count - 1], count > 1 ? 2 : 1);
        ZeroedArray<std::uint8_t> moved(std::move(a));
        EXPECT_EQ(moved[0], 3);
        EXPECT_EQ(a.size(), 0u);
    }
}

TEST(PrefaultAhead, FillingAlongsideKeepsEveryByteWritten) {
    for (const int threads : {1, 2}) {
        test::ScopedThreads count(threads);
        // Eight kHugePage blocks of 32-bit words are filled while PrefaultAhead runs 2 * kHugePage
        // bytes ahead of the offset reported every 4096 words. The inner braces end ahead before
        // any word is checked.
        ZeroedArray<std::uint32_t> block(8 * kHugePage / sizeof(std::uint32_t));
        {
            PrefaultAhead ahead(block.data(), block.size() * sizeof(std::uint32_t), 2 * kHugePage);
            for (std::size_t i = 0; i < block.size(); ++i) {
                // Each word holds its index times a fixed number, so a word left zero or written
                // at the wrong place counts as wrong.
                block[i] = static_cast<std::uint32_t>(i * 2654435761u);
                if (i % 4096 == 0) ahead.used(i * sizeof(std::uint32_t));
            }
        }
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < block.size(); ++i)
            wrong += block[i] != static_cast<std::uint32_t>(i * 2654435761u);
        EXPECT_EQ(wrong, 0u) << threads;
    }
}

TEST(WorkThreads, EnvironmentWholeNumberOrTheProcessorsAtMostTwo) {
    cpu_set_t set;
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    // The fallback is 2 when the affinity mask allows two or more processors, otherwise 1. In the
    // cases, 1, 2 and 8 are taken as given, while 0, 65, a negative, a trailing letter and an
    // empty value fall back.
    const int processors = CPU_COUNT(&set) >= 2 ? 2 : 1;
    const struct {
        const char* value;
        int threads;
    } cases[] = {{"1", 1},           {"2", 2},           {"8", 8},           {"0", processors},
                 {"65", processors}, {"-1", processors}, {"2x", processors}, {"", processors}};
    for (const auto& c : cases) {
        test::ScopedThreads threads(c.value);
        EXPECT_EQ(work_threads(), c.threads) << '"' << c.value << '"';
    }
}

TEST(SplitRows, EveryRowOnceAndACancelWaitsForTheOtherBand) {
    test::ScopedThreads two(2);
    for (const int rows : {0, 1, 2, 7}) {
        std::vector<int> seen(static_cast<std::size_t>(rows), 0);
        split_rows(rows, 2, [&](int first, int end) {
            for (int y = first; y < end; ++y) ++seen[static_cast<std::size_t>(y)];
        });
        EXPECT_EQ(seen, std::vector<int>(static_cast<std::size_t>(rows), 1)) << rows;
    }
    std::vector<int> seen(9, 0);
    // The band starting at row 0 throws only after counting its rows, so every row is still seen
    // once.
    EXPECT_THROW(split_rows(9, 2,
                            [&](int first, int end) {
                                for (int y = first; y < end; ++y) ++seen[static_cast<std::size_t>(y)];
                                if (first == 0) throw 1;
                            }),
                 int);
    EXPECT_EQ(seen, std::vector<int>(9, 1));  // the second band finished before the throw left
}

}  // namespace
}  // namespace velkaro
