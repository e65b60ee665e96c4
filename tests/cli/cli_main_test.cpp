// velkaro-cli as a process: exit statuses, messages on stderr, options around the command name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "core/settings/settings_fixture.h"

namespace velkaro {
namespace {

using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// The status stays -1 when the process did not exit normally.
struct CliRun {
    int status = -1;
    std::string out, err;
};

// Runs `env` + velkaro-cli (or `program`) with `args` through the shell.
CliRun run_cli(const std::string& args, const std::string& env = "",
               const std::string& program = VELKARO_CLI) {
    // stdout and stderr go to files in a temporary folder. stdin is /dev/null, so a program that
    // reads input gets end of file at once. The env prefix sets variables only for this one
    // command.
    TempFolder capture;
    const std::string command = env + " '" + program + "' " + args + " >'" + (capture / "out").string() +
                                "' 2>'" + (capture / "err").string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    CliRun r;
    // std::system returns a wait status. A process ended by a signal gives -1 here.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_bytes(capture / "out");
    r.err = read_bytes(capture / "err");
    return r;
}

// The key must follow a CRLF, so a key on the first line is not found. For "\r\ncoile=0.125\r\n"
// and "coile", start = at + 5 + 3, which skips "\r\n" and "=" to reach "0.125". An absent key
// gives "<missing>".
std::string value_of(const std::string& ini, const std::string& key) {
    const std::size_t at = ini.find("\r\n" + key + "=");
    if (at == std::string::npos) return "<missing>";
    const std::size_t start = at + key.size() + 3;
    return ini.substr(start, ini.find("\r\n", start) - start);
}

// Each case checks the exit status and a part of stderr; an empty part always matches. Usage
// errors give 2, and bad values or files give 1.
TEST(CliMain, ExitStatuses) {
    TempFolder dir;
    // A comma decimal is invalid under the default C locale.
    write_bytes(dir / "bad.ini", "[param]\nsr_freza=3,96\n");
    const std::string bad = "--settings '" + (dir / "bad.ini").string() + "' settings";
    struct Case {
        std::string args;
        int status;
        std::string err_part;
    };
    const Case cases[] = {
        {"--version", 0, ""},
        {"--help", 0, ""},
        {"", 2, "Usage"},
        {"no-such-command", 2, "no-such-command"},
        {"settings settings", 2, "settings"},
        {"settings --no-such-option", 2, "--no-such-option"},
        {"--set coile settings", 2, "KEY=VALUE"},
        {"settings --set foo=1", 1, "unknown settings key \"foo\""},
        {"--set coile=abc settings", 1, "key \"coile\": 'abc'"},
        {bad, 1, "key \"sr_freza\": '3,96' is not a valid floating point value"},
        {"--settings /no/such.ini settings", 1, "/no/such.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = run_cli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err_part), std::string::npos) << r.err;
    }
    EXPECT_EQ(run_cli("--version").out, "velkaro-cli 20141216\n");
}

// With LD_TRACE_LOADED_OBJECTS set, the glibc loader prints the libraries it maps on stdout and
// exits without running the program. Finding libc shows the listing took place.
TEST(CliMain, StartsWithoutTheLibrariesOfRarePictureKinds) {
    // The dynamic loader lists what it maps at start and stops; libtiff, giflib, libwmf and
    // FreeType are opened only when such a picture is read.
    const CliRun r = run_cli("--version", "LD_TRACE_LOADED_OBJECTS=1");
    ASSERT_NE(r.out.find("libc.so"), std::string::npos) << r.out;
    for (const char* library : {"libtiff", "libgif", "libwmf", "libfreetype", "libX11"})
        EXPECT_EQ(r.out.find(library), std::string::npos) << library << " is mapped at start:\n" << r.out;
}

// Later settings win, in command-line order: coile goes from 0.5 in the file to 0.25 and then
// 0.125. plotter_unit, which is never set, shows its default.
TEST(CliMain, SetsApplyInOrderBeforeAndAfterTheCommandName) {
    TempFolder dir;
    write_bytes(dir / "s.ini", "[param]\r\ncoile=0.5\r\npr_pracy=100\r\n");
    const CliRun r = run_cli("--settings '" + (dir / "s.ini").string() +
                             "' --set coile=0.25 settings --set pr_pracy=300 --set coile=0.125");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value_of(r.out, "coile"), "0.125");
    EXPECT_EQ(value_of(r.out, "pr_pracy"), "300");
    EXPECT_EQ(value_of(r.out, "plotter_unit"), "1016");
}

// Copying the program into a temporary folder makes it read kyv.ini from there. The test checks
// that dane is derived as <folder>/CNC, that the missing language file is reported, and that
// neither the ini nor a CNC folder is written.
TEST(CliMain, UsesTheFilesBesideTheProgramAndWritesNothing) {
    TempFolder dir;
    const std::filesystem::path program = dir / "velkaro-cli";
    std::filesystem::copy_file(VELKARO_CLI, program);
    write_bytes(dir / "kyv.ini", "[param]\r\nskoky=4\r\nlanguage=none.lng\r\n");
    const CliRun r = run_cli("settings", "", program.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value_of(r.out, "skoky"), "4");
    EXPECT_EQ(value_of(r.out, "dane"), dir.path().generic_string() + "/CNC");
    EXPECT_EQ(r.err, "No found file " + dir.path().generic_string() + "/lang/none.lng\n");
    EXPECT_EQ(read_bytes(dir / "kyv.ini"), "[param]\r\nskoky=4\r\nlanguage=none.lng\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "CNC"));
}

TEST(CliMain, ShippedLanguageFileIsFoundBesideTheBuiltProgram) {
    // /dev/null gives empty settings. An empty stderr shows the language file was found.
    const CliRun r = run_cli("--settings /dev/null settings");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(CliMain, DecimalSeparatorComesFromTheLocale) {
    TempFolder locales;
    // A Polish locale is built with localedef in a temporary folder, and LOCPATH points glibc at
    // it. The test is skipped if the locale cannot be built.
    const std::string make =
        "localedef -i pl_PL -f UTF-8 '" + (locales / "pl_PL.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0 || !std::filesystem::exists(locales / "pl_PL.UTF-8"))
        GTEST_SKIP() << "no Polish locale can be built here";
    const std::string env = "LOCPATH='" + locales.path().string() + "' LC_ALL=pl_PL.UTF-8";
    // Under pl_PL the comma is the separator both when reading and when writing, as in the default
    // coile of "0,2". The dot form is rejected with status 1.
    const CliRun comma = run_cli("--settings /dev/null --set sr_freza=3,96 settings", env);
    ASSERT_EQ(comma.status, 0) << comma.err;
    EXPECT_EQ(value_of(comma.out, "sr_freza"), "3,96");
    EXPECT_EQ(value_of(comma.out, "coile"), "0,2");
    const CliRun dot = run_cli("--settings /dev/null --set sr_freza=3.96 settings", env);
    EXPECT_EQ(dot.status, 1);
}

}  // namespace
}  // namespace velkaro
