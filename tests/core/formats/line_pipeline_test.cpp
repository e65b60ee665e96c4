// Lines prepared on a second thread and taken in order: the order, and failures on either side.
#include "core/formats/line_pipeline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text/error.h"

namespace velkaro {
namespace {

// Item each line is prepared into; the value starts at -1, so an item handed to the taker without
// being filled would match no line number from 1 up.
struct Numbered {
    long value = -1;
};

// Each test runs once per thread count, passed as the second argument of
// for_each_prepared_file_line, with the values listed in the instantiation at the end.
class LinePipeline : public testing::TestWithParam<int> {
  protected:
    // A file of the numbers 1 to `count`, one a line: many batches, the last one partial.
    static std::filesystem::path numbers_file(int count) {
        const auto file = std::filesystem::path(testing::TempDir()) / "line_pipeline.txt";
        std::ofstream out(file, std::ios::binary);
        // Every third line ends in \r\n and the others in \n; std::stol stops at the first
        // non-digit, so a \r left on a line would not change the value read.
        for (int i = 1; i <= count; ++i) out << i << (i % 3 ? "\n" : "\r\n");
        return file;
    }
    static void read_number(std::string_view line, Numbered& item) {
        item.value = std::stol(std::string(line));
    }
};

TEST_P(LinePipeline, EveryLineIsTakenOnceInTheFilesOrder) {
    const auto file = numbers_file(20000);
    std::vector<long> taken;
    for_each_prepared_file_line<Numbered>(file, GetParam(), read_number,
                                          [&](const Numbered& n) { taken.push_back(n.value); });
    ASSERT_EQ(taken.size(), 20000u);
    // Element i must hold i + 1: no line dropped, repeated or taken out of order across batch
    // boundaries.
    for (std::size_t i = 0; i < taken.size(); ++i) ASSERT_EQ(taken[i], static_cast<long>(i) + 1);
}

TEST_P(LinePipeline, AFailureWhilePreparingComesAfterTheLinesBeforeIt) {
    const auto file = numbers_file(20000);
    long last = 0;
    EXPECT_THROW(for_each_prepared_file_line<Numbered>(
                     file, GetParam(),
                     [](std::string_view line, Numbered& item) {
                         read_number(line, item);
                         if (item.value == 9000) throw Error("line 9000");
                     },
                     [&](const Numbered& n) { last = n.value; }),
                 Error);
    EXPECT_EQ(last, 8999);
}

TEST_P(LinePipeline, AFailureWhileTakingStopsTheReading) {
    const auto file = numbers_file(200000);
    long prepared = 0, last = 0;
    EXPECT_THROW(for_each_prepared_file_line<Numbered>(
                     file, GetParam(),
                     [&](std::string_view line, Numbered& item) {
                         read_number(line, item);
                         prepared = item.value;
                     },
                     [&](const Numbered& n) {
                         if (n.value == 3000) throw std::runtime_error("cancelled");
                         last = n.value;
                     }),
                 std::runtime_error);
    // The taker's throw at 3000 reaches the caller unchanged as std::runtime_error, and no later
    // line is taken.
    EXPECT_EQ(last, 2999);
    EXPECT_LT(prepared, 100000);  // a few batches ahead at most, not the whole file
}

TEST_P(LinePipeline, AFileThatCannotBeOpenedThrowsError) {
    int taken = 0;
    EXPECT_THROW(
        for_each_prepared_file_line<Numbered>(std::filesystem::path(testing::TempDir()) / "no such file.txt",
                                              GetParam(), read_number, [&](const Numbered&) { ++taken; }),
        Error);
    // Opening fails before any line is taken.
    EXPECT_EQ(taken, 0);
}

INSTANTIATE_TEST_SUITE_P(Threads, LinePipeline, testing::Values(1, 2));

}  // namespace
}  // namespace velkaro
