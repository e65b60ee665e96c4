// Machining time of the 3D relief of a 4000 x 3000 photo-like picture (about 18 M toolpath
// points): the relief written with the default settings, read back as the machine's moves, then
// the estimate alone, timed, with and without the time of every move.
//
// Usage: machine_bench [FOLDER] [WIDTH HEIGHT]   (FOLDER defaults to the current folder)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/formats/gcode_moves.h"
#include "core/machine/time_model.h"
#include "core/model/job.h"
#include "core/relief/relief3d.h"
#include "photo_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds (user + system) of this process: the figure to compare on a busy machine.
double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
    const int w = argc > 3 ? std::atoi(argv[2]) : 4000, h = argc > 3 ? std::atoi(argv[3]) : 3000;
    velkaro::Job job = velkaro::bench::photo_job(w, h);
    velkaro::NullUiPort ui;
    const std::filesystem::path file = folder / "machine_bench.cnc";
    const velkaro::ReliefResult r = velkaro::generuj_ufrez(job, ui, file, velkaro::local_time_now);
    std::printf("relief %d x %d: %llu lines, %zu toolpath points\n", w, h,
                static_cast<unsigned long long>(r.lines), job.geometry.tabl_cnc.size());

    auto start = Clock::now();
    double cpu = cpu_seconds();
    const velkaro::MoveStream stream = velkaro::read_moves_file(file);
    std::printf("read as moves: %zu moves in %.3f s, CPU %.3f s\n", stream.moves.size(), seconds_since(start),
                cpu_seconds() - cpu);

    for (int round = 0; round < 3; ++round) {
        start = Clock::now();
        cpu = cpu_seconds();
        const velkaro::TimeEstimate e = velkaro::estimate_time(stream, job.params.machine);
        const double alone = seconds_since(start), alone_cpu = cpu_seconds() - cpu;
        std::vector<float> ends;
        start = Clock::now();
        cpu = cpu_seconds();
        velkaro::estimate_time(stream, job.params.machine, &ends);
        const double with_ends = seconds_since(start), with_ends_cpu = cpu_seconds() - cpu;
        std::printf(
            "estimate %.1f s of machining: %.3f s, CPU %.3f s (goal 0.5 s); with every move's time "
            "%.3f s, CPU %.3f s\n",
            e.total_s, alone, alone_cpu, with_ends, with_ends_cpu);
    }
    std::filesystem::remove(file);
    return 0;
}
