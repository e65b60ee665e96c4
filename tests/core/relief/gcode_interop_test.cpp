// Generated relief programs run through LinuxCNC's rs274 interpreter without an error.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/relief/relief25d.h"
#include "core/relief/relief3d.h"
#include "relief_fixture.h"
#include "support/rs274.h"

namespace velkaro {
namespace {

constexpr const char* kInterpreter = "/usr/bin/rs274";

// A 12 x 8 picture with a bright disc on a dark gradient: every kind of move occurs.
Job disc_job() {
    std::vector<std::vector<int>> rows(8, std::vector<int>(12));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const int dx = x - 6, dy = y - 4;
            rows[y][x] = dx * dx + dy * dy < 9 ? 255 : 20 * x % 200;
        }
    return test::grey_job(rows);
}

TEST(GcodeInterop, Rs274AcceptsGeneratedPrograms) {
    if (!std::filesystem::exists(kInterpreter)) GTEST_SKIP() << "LinuxCNC's rs274 is not installed";
    const auto dir = test::temp_folder("interop");
    for (const auto& c : test::relief_variants()) {
        Job job = disc_job();
        job.start_codes = {"M03 S10000"};
        job.stop_codes = {"M05"};
        c.set(job.params);
        test::FakeUi ui;
        const auto file = dir / (std::string(c.name) + ".cnc");
        if (c.czy_25d)
            generuj_ufrez25d(job, ui, file, test::fixed_time);
        else
            generuj_ufrez(job, ui, file, test::fixed_time);
        const auto log = dir / (std::string(c.name) + ".log");
        const std::string command = test::rs274_command(dir, file) + " > '" + log.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << c.name << ":\n" << read_file(log);
    }
}

}  // namespace
}  // namespace velkaro
