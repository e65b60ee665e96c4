// Relief G-code generation on a 4000 x 3000 photo-like picture made here, with the default
// settings: megapixels per second, output megabytes per second and peak memory, beside the time
// `cat` needs to write the same bytes to the same folder; then the 3D relief again with a 3 mm
// ball cutter's compensation, against the plain one.
//
// Usage: relief_bench [FOLDER] [WIDTH HEIGHT]   (FOLDER defaults to the current folder)
//        relief_bench --picture FILE.bmp [WIDTH HEIGHT]   writes the photo-like picture and stops
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/model/job.h"
#include "core/picture/bmp.h"
#include "core/relief/brightness.h"
#include "core/relief/cutter_compensation.h"
#include "core/relief/relief25d.h"
#include "core/relief/relief3d.h"
#include "photo_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds (user + system) of this process, or of its finished children.
double cpu_seconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// System (kernel) CPU seconds of this process.
double system_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// Notes when the gauge moved last: at the last row, before the last lines, the fsync and the
// rename.
class BenchUi : public velkaro::NullUiPort {
  public:
    void gauge_pos(int) override { walk_done = Clock::now(); }
    Clock::time_point walk_done;
};

struct Figures {
    double seconds = 0, before_sync = 0, cpu = 0, system = 0;
    std::uint64_t bytes = 0, lines = 0, points = 0;
};

Figures run(velkaro::Job& job, const std::filesystem::path& out, bool czy_25d) {
    BenchUi ui;
    const double cpu_start = cpu_seconds(RUSAGE_SELF), system_start = system_seconds();
    const auto start = Clock::now();
    const velkaro::ReliefResult r =
        czy_25d ? velkaro::generuj_ufrez25d(job, ui, out) : velkaro::generuj_ufrez(job, ui, out);
    Figures f;
    f.seconds = seconds_since(start);
    f.cpu = cpu_seconds(RUSAGE_SELF) - cpu_start;
    f.system = system_seconds() - system_start;
    f.before_sync = std::chrono::duration<double>(ui.walk_done - start).count();
    f.bytes = r.bytes;
    f.lines = r.lines;
    f.points = job.geometry.tabl_cnc.size();
    return f;
}

struct CatFigures {
    double seconds = 0, cpu = 0;
};

CatFigures cat_seconds(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::string command = "cat '" + from.string() + "' > '" + to.string() + "'";
    const double cpu_start = cpu_seconds(RUSAGE_CHILDREN);
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "cat failed\n");
    CatFigures c;
    c.seconds = seconds_since(start);
    c.cpu = cpu_seconds(RUSAGE_CHILDREN) - cpu_start;
    std::filesystem::remove(to);
    return c;
}

void report(const char* name, const Figures& f, double megapixels, const CatFigures& cat) {
    const double mb = f.bytes / 1e6;
    std::printf("%s: %.0f MB, %llu lines, %llu toolpath points\n", name, mb,
                static_cast<unsigned long long>(f.lines), static_cast<unsigned long long>(f.points));
    std::printf(
        "  generation  wall %6.3f s (%.3f s before the final fsync), CPU %6.3f s (%.3f s in the kernel)\n",
        f.seconds, f.before_sync, f.cpu, f.system);
    std::printf("              %6.1f Mpixel/s, %6.0f MB/s (wall); %6.1f Mpixel/s, %6.0f MB/s (CPU)\n",
                megapixels / f.seconds, mb / f.seconds, megapixels / f.cpu, mb / f.cpu);
    std::printf("  cat         wall %6.3f s, CPU %6.3f s\n", cat.seconds, cat.cpu);
    std::printf("  generation / cat: %.1f wall (%.1f without the fsync), %.1f CPU\n", f.seconds / cat.seconds,
                f.before_sync / cat.seconds, f.cpu / cat.cpu);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--picture") {
        const int w = argc > 4 ? std::atoi(argv[3]) : 4000, h = argc > 4 ? std::atoi(argv[4]) : 3000;
        velkaro::write_bmp(velkaro::bench::photo_like(w, h), argv[2]);
        return 0;
    }
    const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
    const int w = argc > 3 ? std::atoi(argv[2]) : 4000, h = argc > 3 ? std::atoi(argv[3]) : 3000;
    std::filesystem::create_directories(folder);
    // Loading a picture fills the per-pixel table; the buttons then find it in place.
    velkaro::Job job = velkaro::bench::photo_job(w, h);
    velkaro::NullUiPort quiet;
    const double megapixels = static_cast<double>(w) * h / 1e6;
    std::printf("picture %d x %d (%.1f Mpixel), default settings, output in %s\n", w, h, megapixels,
                std::filesystem::absolute(folder).c_str());

    const auto out3d = folder / "relief_bench.cnc";
    const Figures f3d = run(job, out3d, false);
    report("3D", f3d, megapixels, cat_seconds(out3d, folder / "relief_bench_cat.cnc"));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peak = usage.ru_maxrss * 1024.0;
    const double budget = 64.0 * w * h + 20.0 * f3d.points;
    std::printf("  peak memory  %.0f MB = %.1f bytes/pixel; budget 64 B/pixel + 20 B/point = %.0f MB\n",
                peak / 1e6, peak / (static_cast<double>(w) * h), budget / 1e6);
    std::filesystem::remove(out3d);

    job.geometry.tabl_cnc.clear();
    const auto out25d = folder / "relief_bench.25d.cnc";
    const Figures f25d = run(job, out25d, true);
    report("2.5D", f25d, megapixels, cat_seconds(out25d, folder / "relief_bench_cat.25d.cnc"));
    std::filesystem::remove(out25d);

    // The plain run again beside the compensated one, so the ratio compares runs made under the
    // same load, both on a warm toolpath table.
    job.geometry.tabl_cnc.clear();
    const Figures plain = run(job, out3d, false);
    std::filesystem::remove(out3d);
    job.params.tool_shape = velkaro::ToolShape::ball;
    job.geometry.tabl_cnc.clear();
    const Figures ball = run(job, out3d, false);
    report("3D, 3 mm ball compensated", ball, megapixels,
           cat_seconds(out3d, folder / "relief_bench_cat.cnc"));
    std::filesystem::remove(out3d);
    velkaro::BrightnessPlane plane(job.relief.tabl_punktow);
    const double cpu_start = cpu_seconds(RUSAGE_SELF);
    const auto start = Clock::now();
    velkaro::compensate_depths(plane, velkaro::depth_levels(job.params, job.relief.stats, plane.white()),
                               job.params, quiet);
    std::printf("  of it the compensation alone: wall %.3f s, CPU %.3f s\n", seconds_since(start),
                cpu_seconds(RUSAGE_SELF) - cpu_start);
    std::printf("compensated / plain 3D (plain again: CPU %.3f s, wall %.3f s): %.2f CPU, %.2f wall\n",
                plain.cpu, plain.seconds, ball.cpu / plain.cpu, ball.seconds / plain.seconds);
    return 0;
}
