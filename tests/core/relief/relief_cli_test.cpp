// velkaro-cli relief3d / relief25d: the --stats line and failures (exit status 1, no file).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "relief_fixture.h"

namespace velkaro {
namespace {

// The outcome of one run of the command-line program. The status is the exit code, or -1 when the
// program did not exit normally. The text is everything it wrote to standard error.
struct CliRun {
    int status = -1;
    std::string err;
};

// Runs the program from inside dir through the shell. It writes a settings file with only an empty
// [param] section, and one empty file used as both the start and the stop codes, so the output
// depends only on the arguments given.
CliRun run_cli(const std::filesystem::path& dir, const std::string& args) {
    const auto err = dir / "stderr.txt";
    const std::string settings = (dir / "kyv.ini").string();
    std::FILE* f = std::fopen(settings.c_str(), "wb");
    std::fputs("[param]\r\n", f);
    std::fclose(f);
    std::fclose(std::fopen((dir / "codes.txt").c_str(), "wb"));
    // LC_ALL=C gives the program a fixed locale, and standard error goes to stderr.txt, which is
    // read back after the run.
    const std::string command = "cd '" + dir.string() + "' && LC_ALL=C '" + VELKARO_CLI +
                                "' --settings kyv.ini " + "--start-codes codes.txt --stop-codes codes.txt " +
                                args + " 2> stderr.txt";
    CliRun r;
    const int raw = std::system(command.c_str());
    // WIFEXITED is false when the program was ended by a signal, and -1 then keeps such a run from
    // matching any expected status.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = read_file(err);
    return r;
}

TEST(ReliefCli, StatsLineAtTheEnd) {
    const auto dir = test::temp_folder("cli_stats");
    std::filesystem::copy_file(std::string(VELKARO_TEST_DATA) + "/../cases/worked_3d/picture.bmp",
                               dir / "face.bmp");
    const CliRun r = run_cli(dir, "relief3d face.bmp -o out.cnc --stats");
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the start of the statistics line is matched, because the seconds that follow depend on
    // the clock.
    EXPECT_NE(r.err.find("pixels 6, lines 32, toolpath points 16, seconds "), std::string::npos) << r.err;
    // The third program line names the copied picture and its size of 3 by 2 pixels, the same 6
    // pixels the statistics count.
    EXPECT_EQ(test::file_lines(dir / "out.cnc")[2], "N3 ;source face.bmp x=3 y=2 pix.");
}

TEST(ReliefCli, MissingPictureFailsWithoutAFile) {
    const auto dir = test::temp_folder("cli_missing");
    // Both generators must fail the same way on a missing picture: status 1, the file name in the
    // message, and no output file left behind.
    for (const char* command : {"relief3d", "relief25d"}) {
        const CliRun r = run_cli(dir, std::string(command) + " nothing.bmp -o out.cnc");
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("nothing.bmp"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.cnc"));
    }
}

TEST(ReliefCli, OutputIsRequired) {
    const auto dir = test::temp_folder("cli_usage");
    // Without -o the run ends with status 2, unlike the status 1 of a failed generation, and the
    // picture does not need to exist.
    EXPECT_EQ(run_cli(dir, "relief3d face.bmp").status, 2);
}

}  // namespace
}  // namespace velkaro
