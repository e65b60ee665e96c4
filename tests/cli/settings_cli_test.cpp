// Loading the command-line job: settings file, --set in order, code files, language file.
#include <gtest/gtest.h>

#include "cli/cli_context.h"
#include "core/settings/settings_fixture.h"
#include "core/text/error.h"
#include "support/fake_ui.h"

namespace velkaro::cli {
namespace {

using test::FakeUi;
using test::TempFolder;
using test::write_bytes;

// Each test gets a fresh temporary folder that stands for the program's folder, a fake UI that
// records messages, and default options. load() reads every file relative to that folder.
struct LoadJob : ::testing::Test {
    TempFolder dir;
    FakeUi ui;
    CliContext ctx;
    GlobalOptions options;
    // The UI pointer is set before any load, because loading reports messages through ctx.ui. The
    // missing language file is one such message.
    void SetUp() override { ctx.ui = &ui; }
    void load() { load_job(ctx, options, dir.path()); }
    // This returns the Error's text, or "no error" when loading succeeds. A case that should fail
    // then shows up as a string mismatch instead of an uncaught exception. Exceptions of other
    // types still propagate.
    std::string error_of_load() {
        try {
            load();
        } catch (const Error& e) {
            return e.what();
        }
        return "no error";
    }
};

// With an empty folder every value keeps its default. The only message is the missing lang/en.lng,
// and loading creates nothing in the folder.
TEST_F(LoadJob, DefaultsWhenNoFileExistsAndNothingIsWritten) {
    load();
    EXPECT_EQ(ctx.job.params.coile, 0.2);
    EXPECT_EQ(ctx.job.folders.katdane, dir.path().generic_string() + "/CNC");
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"No found file " + dir.path().generic_string() + "/lang/en.lng"});
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the front end writes no settings and no folders";
}

TEST_F(LoadJob, ReadsTheFilesBesideTheProgram) {
    // This settings file uses CR LF line ends. Its language key picks lang/xx.lng, whose [infos]
    // source value becomes txt_zrodlo, so no "No found file" message appears.
    write_bytes(dir / "kyv.ini", "[param]\r\ncoile=0.5\r\nlanguage=xx.lng\r\n");
    // Code files are split into lines with CR LF removed. The stop file has no final newline and
    // still yields its one line.
    write_bytes(dir / "txt_start.txt", "G21\r\nG90\r\n");
    write_bytes(dir / "txt_stop.txt", "M5");
    std::filesystem::create_directory(dir / "lang");
    write_bytes(dir / "lang" / "xx.lng", "[infos]\r\nsource=origin\r\n");
    load();
    EXPECT_EQ(ctx.job.params.coile, 0.5);
    EXPECT_EQ(ctx.job.start_codes, (std::vector<std::string>{"G21", "G90"}));
    EXPECT_EQ(ctx.job.stop_codes, std::vector<std::string>{"M5"});
    EXPECT_EQ(ctx.job.texts.txt_zrodlo, "origin");
    EXPECT_TRUE(ui.messages.empty());
}

// A named settings file replaces kyv.ini outright, so its 0.5 never applies. The --set entries
// then apply left to right: COILE=0.25 shows keys match regardless of case, and the later
// coile=0.3 wins.
TEST_F(LoadJob, NamedFilesReplaceTheDefaultsAndSetsApplyInOrder) {
    write_bytes(dir / "kyv.ini", "[param]\r\ncoile=0.5\r\n");
    write_bytes(dir / "mine.ini", "[param]\r\ncoile=0.7\r\nsr_freza=6\r\n");
    write_bytes(dir / "start.nc", "(a)\n");
    write_bytes(dir / "stop.nc", "(b)\n");
    options.settings = (dir / "mine.ini").string();
    options.start_codes = (dir / "start.nc").string();
    options.stop_codes = (dir / "stop.nc").string();
    options.sets = {"COILE=0.25",  "glebramki=-1.5",  "coile=0.3",    "sep_char_cloud=59",
                    "direction=7", "tool_shape=ball", "tool_angle=60"};
    load();
    EXPECT_EQ(ctx.job.params.coile, 0.3);
    EXPECT_EQ(ctx.job.params.srfreza, 6.0);
    EXPECT_EQ(ctx.job.params.glebramki, -1.5);
    // 59 is the ASCII code of ';', so the separator is given as a character code.
    EXPECT_EQ(ctx.job.params.znrozdzhp, ';');
    EXPECT_EQ(ctx.job.params.direction, 2);
    EXPECT_EQ(ctx.job.params.tool_shape, ToolShape::ball);
    EXPECT_EQ(ctx.job.params.tool_angle, 60.0);
    // The out-of-range direction 7 is replaced by 2 rather than refused. The warning is the last
    // message shown.
    EXPECT_EQ(ui.last_kom(), "Settings: direction=7 is out of range, 2 used");
    EXPECT_EQ(ctx.job.start_codes, std::vector<std::string>{"(a)"});
    EXPECT_EQ(ctx.job.stop_codes, std::vector<std::string>{"(b)"});
}

// Errors from --set carry a "--set:" prefix and the key. An error from the settings file names
// only the key. A message is matched as a substring, and coile must lie in (0, 100].
TEST_F(LoadJob, ErrorsNameTheKeyOrFile) {
    struct Case {
        std::vector<std::string> sets;
        std::string settings_text;
        std::string message;
    };
    const Case cases[] = {
        {{"nope=1"}, "", "--set: unknown settings key \"nope\""},
        {{"dane=/x"}, "", "--set: unknown settings key \"dane\""},
        {{"pr_pracy=fast"}, "", "--set: key \"pr_pracy\": 'fast' is not a valid integer value"},
        {{"glebramki=-1,5"}, "", "--set: key \"glebramki\": '-1,5' is not a valid floating point value"},
        {{"tool_shape=cone"}, "", "--set: key \"tool_shape\": 'cone' is not a valid cutter shape"},
        {{"tool_angle=-5"}, "", "--set: key \"tool_angle\": '-5' is not a valid cutter angle"},
        {{"coile=0"}, "", "--set: key \"coile\": '0' is not greater than 0"},
        {{"coile=-0.2"}, "", "--set: key \"coile\": '-0.2' is not greater than 0"},
        {{"coile=99999999999"}, "", "--set: key \"coile\": '99999999999' is greater than 100"},
        {{}, "[param]\nmaxgl1przeb=1;5\n", "key \"maxgl1przeb\": '1;5' is not a valid floating point value"},
    };
    // The fixture persists across iterations, so kyv.ini is rewritten and options.sets replaced
    // each time. The last case's empty sets list keeps earlier --set entries from leaking into the
    // file-only case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        options.sets = c.sets;
        write_bytes(dir / "kyv.ini", c.settings_text);
        const std::string message = error_of_load();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// A named file that is missing is an error, not a fall-back to defaults.
TEST_F(LoadJob, NamedFilesMustExist) {
    options.stop_codes = (dir / "missing.nc").string();
    EXPECT_EQ(error_of_load(), "Stop code file \"" + options.stop_codes + "\" does not exist");
    // Options are reset so the settings file check is not masked by the earlier stop-code error.
    options = {};
    options.settings = (dir / "missing.ini").string();
    EXPECT_EQ(error_of_load(), "Settings file \"" + options.settings + "\" does not exist");
}

}  // namespace
}  // namespace velkaro::cli
