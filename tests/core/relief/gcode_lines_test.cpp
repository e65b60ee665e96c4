// The line writers: numbering, the rapid prefix, empty lines and the shared counter.
#include "core/relief/gcode_lines.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/io/file_io.h"
#include "core/io/output_file.h"

namespace velkaro {
namespace {

TEST(GcodeLines, NumberedLinesStartAtOneAndRapidsCarryG0) {
    StringSink sink;
    std::int32_t aktl = 0;
    // The last argument turns numbering on; aktl is held by reference and each line adds one to
    // it, so the first line from 0 is N1.
    GcodeLines out(sink, aktl, true);
    out.p("G90");
    out.pg0("Z2.");
    out.pg1("X0.4 Z-0.996");
    out.p("");
    out.flush();
    // Every line ends in CR LF, pg0 puts "G0 " before its text, pg1 adds nothing, and an empty
    // numbered line keeps the space after its number.
    EXPECT_EQ(sink.text(), "N1 G90\r\nN2 G0 Z2.\r\nN3 X0.4 Z-0.996\r\nN4 \r\n");
    EXPECT_EQ(aktl, 4);
    EXPECT_EQ(out.lines(), 4u);
}

TEST(GcodeLines, UnnumberedLinesStillAdvanceTheCounter) {
    StringSink sink;
    std::int32_t aktl = 6;
    GcodeLines out(sink, aktl, false);
    out.pg0("Z2.");
    out.p("");
    out.p("M30");
    out.flush();
    // Without numbering, the three lines still take the counter values 7 to 9.
    EXPECT_EQ(sink.text(), "G0 Z2.\r\n\r\nM30\r\n");
    EXPECT_EQ(aktl, 9);
}

TEST(GcodeLines, NumbersGrowWithoutLeadingZeros) {
    StringSink sink;
    std::int32_t aktl = 9;
    GcodeLines out(sink, aktl, true);
    out.pg0("Z2.");
    out.p("M30");
    out.flush();
    // N10 follows 9 with no padding.
    EXPECT_EQ(sink.text(), "N10 G0 Z2.\r\nN11 M30\r\n");
}

TEST(GcodeLines, NumbersCountUpAcrossDigitChanges) {
    StringSink sink;
    std::int32_t aktl = 0;
    GcodeLines out(sink, aktl, true);
    std::string expected;
    for (int i = 1; i <= 1001; ++i) {
        out.p("M");
        expected += "N" + std::to_string(i) + " M\r\n";
    }
    aktl = 99;  // changed from outside: the next number follows it
    out.pg0("Z");
    expected += "N100 G0 Z\r\n";
    out.flush();
    EXPECT_EQ(sink.text(), expected);
}

TEST(GcodeLines, NumbersCountUpPastEightCharactersAndWrap) {
    // "N" and eight digits fill the first word of the number's text; the counter wraps at 2^31.
    for (const std::int32_t first : {9999990, 99999990, 2147483640}) {
        StringSink sink;
        std::int32_t aktl = first;
        GcodeLines out(sink, aktl, true);
        std::string expected;
        std::uint32_t n = static_cast<std::uint32_t>(first);
        for (int i = 0; i < 25; ++i) {
            out.p("M");
            expected += "N" + std::to_string(static_cast<std::int32_t>(++n)) + " M\r\n";
        }
        out.flush();
        EXPECT_EQ(sink.text(), expected) << first;
    }
}

TEST(GcodeLines, LongTextsAndManyLinesCrossTheBuffer) {
    StringSink sink;
    std::int32_t aktl = 0;
    GcodeLines out(sink, aktl, true);
    const std::string long_code(600000, 'M'), medium(400000, 'G');
    std::string expected;
    for (int i = 1; i <= 30000; ++i) {
        // Lines of 600000 and 400000 characters are mixed with 30000 short ones.
        const std::string& text = i == 5 ? long_code : i == 20000 ? medium : "X0.2";
        out.p(text);
        expected += "N" + std::to_string(i) + " " + text + "\r\n";
    }
    // flush writes out any text still held, and it must come before the sink is read.
    out.flush();
    EXPECT_EQ(sink.text(), expected);
}

TEST(GcodeLines, CounterWrapsInsteadOfOverflowing) {
    StringSink sink;
    std::int32_t aktl = 2147483647;
    GcodeLines out(sink, aktl, true);
    out.p("M30");
    out.flush();
    // 2147483647 plus one wraps to the lowest int32 value.
    EXPECT_EQ(sink.text(), "N-2147483648 M30\r\n");
}

TEST(GcodeLines, WritesThroughAnOutputFile) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "gcode_lines_test";
    std::filesystem::create_directories(dir);
    const auto target = dir / "out.cnc";
    {
        OutputFile file(target);
        OutputFileSink sink(file);
        std::int32_t aktl = 0;
        GcodeLines out(sink, aktl, true);
        out.p("G21");
        out.flush();
        file.commit();
    }
    EXPECT_EQ(read_file(target), "N1 G21\r\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velkaro
