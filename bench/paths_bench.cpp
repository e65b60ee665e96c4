// Times edge extraction with tracing, and black-area clearing with the default cutter, on a
// 4000 x 3000 line drawing the benchmark draws itself (deterministic).
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/paths/commands.h"
#include "core/picture/draw.h"
#include "core/relief/brightness.h"

namespace {

using namespace velkaro;

// A small deterministic generator, so every run draws the same picture.
struct Lcg {
    std::uint64_t state = 12345;
    int next(int bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(bound));
    }
};

// Strokes of one to three pixels, ring outlines and some filled shapes on white.
Bitmap line_drawing(int w, int h) {
    Bitmap b(w, h, kWhite);
    Lcg rnd;
    for (int i = 0; i < 600; ++i) {
        const int x1 = rnd.next(w), y1 = rnd.next(h), x2 = rnd.next(w), y2 = rnd.next(h);
        const int width = 1 + rnd.next(3);
        for (int k = 0; k < width; ++k) line(b, x1 + k, y1, x2 + k, y2, kBlack);
    }
    for (int i = 0; i < 200; ++i) {
        const int cx = rnd.next(w), cy = rnd.next(h), r = 10 + rnd.next(150), t = 1 + rnd.next(4);
        fill_ellipse(b, cx - r, cy - r, cx + r, cy + r, kBlack);
        fill_ellipse(b, cx - r + t, cy - r + t, cx + r - t, cy + r - t, kWhite);
    }
    for (int i = 0; i < 40; ++i) {
        const int x = rnd.next(w), y = rnd.next(h), sw = 20 + rnd.next(200), sh = 20 + rnd.next(200);
        if (i % 2 == 0)
            fill_rect(b, x, y, x + sw, y + sh, kBlack);
        else
            fill_ellipse(b, x, y, x + sw, y + sh, kBlack);
    }
    return b;
}

// A job as picture loading leaves it: the picture, its size and the filled per-pixel table.
Job loaded(const Bitmap& picture, const std::filesystem::path& folder) {
    Job job;
    job.picture.obraz = picture;
    job.picture.maxx = picture.width();
    job.picture.maxy = picture.height();
    job.folders.katgl = folder.string();
    NullUiPort ui;
    wypelnij_tablpkt_obrazkiem(job, ui);
    return job;
}

// Wall-clock and processor seconds since a start.
struct Stopwatch {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = cpu_seconds();

    static double cpu_seconds() {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    }
    std::string text() const {
        const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        char buf[80];
        std::snprintf(buf, sizeof buf, "%.3f s (processor %.3f s)", w, cpu_seconds() - cpu);
        return buf;
    }
};

}  // namespace

int main() {
    const int w = 4000, h = 3000;
    const Bitmap picture = line_drawing(w, h);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "velkaro_paths_bench";
    std::filesystem::create_directories(folder);
    NullUiPort ui;

    Job contour = loaded(picture, folder);
    Stopwatch contour_time;
    trace_edges_only(contour, ui);
    const std::string contour_s = contour_time.text();
    std::size_t chains = 0;
    for (const pkt_cnc& p : contour.geometry.tabl_cnc) chains += p.typ == 3;
    std::printf("edges + tracing %dx%d: %s; %zu edge pixels, %zu chains, %zu points\n", w, h,
                contour_s.c_str(), contour.geometry.tabl_cnc_tmp.size(), chains,
                contour.geometry.tabl_cnc.size());

    Job clearing = loaded(picture, folder);
    Stopwatch clearing_time;
    clear_black_areas(clearing, ui);
    const std::string clearing_s = clearing_time.text();
    std::printf("clearing %dx%d, cutter %.3g mm at %.3g mm/1pxl: %s; %zu points\n", w, h,
                clearing.params.srfreza, clearing.params.coile, clearing_s.c_str(),
                clearing.geometry.tabl_cnc.size());

    // The worst case: every position of the picture takes the cutter.
    Job black = loaded(Bitmap(w, h, kBlack), folder);
    Stopwatch black_time;
    clear_black_areas(black, ui);
    const std::string black_s = black_time.text();
    std::printf("clearing an all-black %dx%d picture, same cutter: %s; %zu points\n", w, h, black_s.c_str(),
                black.geometry.tabl_cnc.size());

    std::filesystem::remove_all(folder);
    return 0;
}
