// velkaro-cli relief3d / relief25d: the --stats lines and failures (exit status 1, no file).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "core/picture/bmp.h"
#include "core/relief/relief_fixture.h"

namespace velkaro {
namespace {

struct CliRun {
    int status = -1;
    std::string err;
};

// Each call rewrites the settings and code files and runs in `dir`, so the commands use plain
// relative names.
CliRun run_cli(const std::filesystem::path& dir, const std::string& args) {
    const auto err = dir / "stderr.txt";
    const std::string settings = (dir / "kyv.ini").string();
    std::FILE* f = std::fopen(settings.c_str(), "wb");
    std::fputs("[param]\r\n", f);
    std::fclose(f);
    std::fclose(std::fopen((dir / "codes.txt").c_str(), "wb"));
    const std::string command = "cd '" + dir.string() + "' && LC_ALL=C '" + VELKARO_CLI +
                                "' --settings kyv.ini " + "--start-codes codes.txt --stop-codes codes.txt " +
                                args + " 2> stderr.txt";
    CliRun r;
    const int raw = std::system(command.c_str());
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
    // The picture's content fixes these counts; the timing value after "seconds" varies, so the
    // check stops there.
    EXPECT_NE(r.err.find("pixels 6, lines 32, toolpath points 16, seconds "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\ntotal 0:00:"), std::string::npos) << r.err;
    // file_lines index 2 is the program's third line, which names the source picture and its size
    // in pixels.
    EXPECT_EQ(test::file_lines(dir / "out.cnc")[2], "N3 ;source face.bmp x=3 y=2 pix.");
}

TEST(ReliefCli, MissingPictureFailsWithoutAFile) {
    const auto dir = test::temp_folder("cli_missing");
    for (const char* command : {"relief3d", "relief25d"}) {
        const CliRun r = run_cli(dir, std::string(command) + " nothing.bmp -o out.cnc");
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("nothing.bmp"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.cnc"));
    }
}

TEST(ReliefCli, OutputIsRequired) {
    const auto dir = test::temp_folder("cli_usage");
    // face.bmp does not exist here either; the missing -o is reported as a usage error (2) before
    // any attempt to read the picture (1).
    EXPECT_EQ(run_cli(dir, "relief3d face.bmp").status, 2);
}

TEST(ReliefCli, CtrlCCancelsWithStatus130AndKeepsTheEarlierFile) {
    const auto dir = test::temp_folder("cli_cancel");
    // A noisy picture, so that the program is still writing when the signal comes.
    Bitmap picture(3000, 2000);
    std::mt19937 random(7);
    // Only the low 24 bits are kept, one random colour per pixel.
    for (std::uint32_t& p : picture.pixels()) p = random() & 0xFFFFFF;
    write_bmp(picture, dir / "noise.bmp");
    std::FILE* old = std::fopen((dir / "out.cnc").c_str(), "wb");
    std::fputs("old", old);
    std::fclose(old);
    // fork and execl run the CLI without a shell in between, so the SIGINT below reaches the
    // program itself.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(99);
        // In the child, standard error goes to a file, so the message can be shown if the status
        // check fails.
        std::freopen("stderr.txt", "w", stderr);
        execl(VELKARO_CLI, VELKARO_CLI, "relief3d", "noise.bmp", "-o", "out.cnc",
              static_cast<char*>(nullptr));
        // Reached only if execl fails; 99 above marks a failed chdir. Neither equals 130.
        _exit(98);
    }
    // The temporary file beside the target shows that the program is writing.
    const auto writing = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().rfind("out.cnc.tmp", 0) == 0) return true;
        return false;
    };
    // Polls every millisecond, up to 20000 times, for the temporary file beside the target.
    for (int i = 0; i < 20000 && !writing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // SIGINT is the Ctrl-C signal; the expected status 130 is 128 + 2, the signal's number.
    kill(pid, SIGINT);
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 130) << read_file(dir / "stderr.txt");
    // The cancelled run must leave the earlier file untouched and remove its temporary file.
    EXPECT_EQ(read_file(dir / "out.cnc"), "old");
    EXPECT_FALSE(writing());
}

}  // namespace
}  // namespace velkaro
