// The carved-surface simulation of a photo relief against the 3D generator with the same cutter:
// a 4000 x 3000 photo-like picture, a 3 mm ball at 0.2 mm per pixel, the gouge-free relief
// written, read back as G-code and simulated at cell = pixel and at a quarter of the pixel, on one
// thread and on two, with the memory the simulation adds per cell. The picture is also written as
// FOLDER/sim_bench.bmp for timing the two whole commands.
//
// Usage: sim_bench [FOLDER] [WIDTH HEIGHT]   (FOLDER defaults to the current folder)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/formats/gcode_moves.h"
#include "core/picture/bmp.h"
#include "core/relief/relief3d.h"
#include "core/sim/deviation.h"
#include "core/sim/simulate.h"
#include "photo_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A /proc/self/status figure in kB.
long status_kb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string name;
    long value = 0;
    while (in >> name) {
        if (name == key) {
            in >> value;
            return value;
        }
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

// Starts the kernel's peak resident memory afresh from the present one.
void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Timed {
    double wall = 0, cpu = 0;
};

template <typename F>
Timed timed(F f) {
    const double cpu = cpu_seconds();
    const auto start = Clock::now();
    f();
    return {std::chrono::duration<double>(Clock::now() - start).count(), cpu_seconds() - cpu};
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velkaro;
    const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
    const int w = argc > 3 ? std::atoi(argv[2]) : 4000, h = argc > 3 ? std::atoi(argv[3]) : 3000;
    Job job = bench::photo_job(w, h);
    job.params.tool_shape = ToolShape::ball;  // 3 mm at 0.2 mm per pixel
    write_bmp(job.picture.obraz, folder / "sim_bench.bmp");
    const std::filesystem::path cnc = folder / "sim_bench.cnc";
    NullUiPort ui;

    const Timed generate = timed([&] { generuj_ufrez(job, ui, cnc); });
    std::printf("3D relief, 3 mm ball: %.3f s wall, %.3f s CPU, %zu toolpath points\n", generate.wall,
                generate.cpu, job.geometry.tabl_cnc.size());
    MoveStream stream;
    const Timed read = timed([&] { stream = read_moves_file(cnc); });
    std::printf("G-code read back: %.3f s wall, %.3f s CPU, %zu moves\n", read.wall, read.cpu,
                stream.moves.size());
    ReliefTarget target;
    const Timed tested = timed([&] { target = relief_target(job, ui); });

    const SimCutter cutter = job_cutter(job.params);
    for (const double cell : {0.2, 0.05})
        for (const int threads : {2, 1}) {
            const long before_kb = status_kb("VmRSS:");
            reset_peak();
            Simulation sim;
            const Timed t = timed([&] { sim = simulate(stream, cutter, cell, 0, ui, threads); });
            const double cells = static_cast<double>(sim.field.width()) * sim.field.height();
            const double added = (static_cast<double>(status_kb("VmHWM:")) - before_kb) * 1024 / cells;
            std::printf(
                "simulation, cell %g mm, %d thread%s: %.0f cells, %.3f s wall, %.3f s CPU; "
                "/ relief %.2f wall, %.2f CPU; memory +%.2f bytes/cell\n",
                cell, threads, threads > 1 ? "s" : "", cells, t.wall, t.cpu, t.wall / generate.wall,
                t.cpu / generate.cpu, added);
            if (threads == 2) {
                Deviation d;
                const Timed dt = timed([&] { d = deviation(sim.field, target); });
                std::printf(
                    "  deviation %.3f s: gouge max %.4f, left max %.4f, mean %.4f mm, within 0.05 mm %.1f %%"
                    " (target %.3f s)\n",
                    dt.wall, d.gouge_max, d.left_max, d.mean_abs, 100 * d.within_share, tested.wall);
            }
        }
    std::filesystem::remove(cnc);
    return 0;
}
