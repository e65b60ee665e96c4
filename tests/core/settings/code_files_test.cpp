// Start and stop code files: encodings and line ends in, CR LF out, missing files left alone.
#include "core/settings/code_files.h"

#include <gtest/gtest.h>

#include "core/settings/startup.h"
#include "settings_fixture.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::FakeUi;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// Each test starts from the initial state for a fresh temporary folder, and the start and stop
// code files are read from and written to that folder.
struct CodeFiles : ::testing::Test {
    TempFolder dir;
    FakeUi ui;
    Job job;
    void SetUp() override { stan_poczatkowy(job, dir.path()); }
};

TEST_F(CodeFiles, ReadsEveryEncodingAndLineEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The UTF-16 strings are given explicit lengths because they contain zero bytes, and they end
    // without a final line end. The empty file gives an empty list.
    const Case cases[] = {
        {"CR LF", "G21\r\nG90\r\n", {"G21", "G90"}},
        {"LF without last end", "G21\nG90", {"G21", "G90"}},
        {"CR", "G21\rG90\r", {"G21", "G90"}},
        {"empty line kept", "G21\r\n\r\nG90\r\n", {"G21", "", "G90"}},
        {"UTF-8 mark", "\xEF\xBB\xBF(żółw)\r\n", {"(żółw)"}},
        {"UTF-16 LE mark",
         std::string("\xFF\xFE(\0\x7C\x01)\0\r\0\n\0M\0"
                     "3\0",
                     16),
         {"(ż)", "M3"}},
        {"UTF-16 BE mark", std::string("\xFE\xFF\0(\x01\x7C\0)\0\n\0M", 12), {"(ż)", "M"}},
        {"Windows-1250", "(\xBF\xF3\xB3w)\r\n", {"(żółw)"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(dir / "txt_start.txt", c.bytes);
        // Setting the list to "old" before each read shows that a present file replaces it, and
        // the empty file leaves it empty.
        job.start_codes = {"old"};
        wczytaj_pliki_startstop(job, ui);
        EXPECT_EQ(job.start_codes, c.lines);
    }
}

// Only txt_stop.txt exists: the start list keeps what it held, the stop list is read, and no
// message appears.
TEST_F(CodeFiles, MissingFileLeavesItsListWithoutAMessage) {
    write_bytes(dir / "txt_stop.txt", "M5\nM9\n");
    job.start_codes = {"G21"};
    wczytaj_pliki_startstop(job, ui);
    EXPECT_EQ(job.start_codes, std::vector<std::string>{"G21"});
    EXPECT_EQ(job.stop_codes, (std::vector<std::string>{"M5", "M9"}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CodeFiles, WritesCrLfAndReadsBackTheSame) {
    job.start_codes = {"G21", "", "(żółw)"};
    job.stop_codes = {};
    ASSERT_TRUE(zapisz_pliki_startstop(job, ui));
    EXPECT_EQ(read_bytes(dir / "txt_start.txt"), "G21\r\n\r\n(żółw)\r\n");
    // An empty list still writes an empty file.
    EXPECT_EQ(read_bytes(dir / "txt_stop.txt"), "");
    const auto saved = job.start_codes;
    job.start_codes.clear();
    wczytaj_pliki_startstop(job, ui);
    EXPECT_EQ(job.start_codes, saved);
}

TEST_F(CodeFiles, WriteFailureIsReported) {
    // A folder that does not exist makes the write fail. The call returns false and shows exactly
    // one message, which names txt_start.txt.
    job.folders.katgl = (dir / "missing").string();
    EXPECT_FALSE(zapisz_pliki_startstop(job, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("txt_start.txt"), std::string::npos);
}

// Letter case does not matter, the digit may follow the M after a space or come right after an
// S-word, and M30 and M13 do not count. Text in parentheses or after a semicolon is ignored, and
// so is text after an unclosed parenthesis.
TEST(StartsSpindle, OnlyAnM3OrM4WordOutsideComments) {
    struct Case {
        std::vector<std::string> codes;
        bool starts;
    };
    const Case cases[] = {
        {{}, false},
        {{"M3 S1000"}, true},
        {{"G21", "m04"}, true},
        {{"S12000M3"}, true},
        {{"M 3"}, true},
        {{"M30"}, false},
        {{"M5", "M13"}, false},
        {{"(M3 by hand) G0 Z5"}, false},
        {{"G0 Z5 ; then M3"}, false},
        {{"(unclosed M3"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(starts_spindle(c.codes), c.starts) << (c.codes.empty() ? "" : c.codes.back());
}

}  // namespace
}  // namespace velkaro
