// Times the G-code reader on a generated 10-million-line relief file (lines per second, bytes of
// table per point kept) and the PLY and STL writers on the relief benchmark's 4000 x 3000
// photo-like picture (megapixels per second). Deterministic input; files go to the system's
// temporary folder.
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/formats/gcode_table.h"
#include "core/formats/ply.h"
#include "core/formats/stl_export.h"
#include "core/io/output_file.h"
#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/relief/coord_text.h"
#include "core/text/number_format.h"
#include "photo_picture.h"

namespace {

using namespace velkaro;

// Uses the monotonic clock, so changes to the system clock during a run cannot distort the
// measured wall time.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Adds the user and system time this process has used so far; the whole seconds and the
// microseconds are summed separately, and the microseconds are scaled by 1e-6.
double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Reports the highest resident memory reached by this process, which Linux gives in kibibytes.
long peak_rss_kib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A relief-like program: numbered lines that change X along a row, Z at every step, Y per row.
void write_relief_gcode(const std::filesystem::path& path, long lines) {
    OutputFile out(path);
    JobParams p;
    p.czykrpocalk = false;
    std::string line;
    // Every 2000th line is a rapid "G00 Y" move that starts a new row, for example i = 4000 gives
    // Y 0.4. The other lines use X = (i % 2000) * 0.2 and Z = -((i * 7919) % 2000) / 1000, which
    // keeps Z in (-2, 0]; for example i = 1 gives X 0.2 and Z -1.919.
    const int row = 2000;
    for (long i = 0; i < lines; ++i) {
        // Reusing one string keeps its buffer allocated across all ten million lines.
        line.clear();
        line += 'N';
        append_general(line, static_cast<double>(i + 10), '.');
        if (i % row == 0) {
            line += " G00 Y";
            append_r2c(line, (i / row) * 0.2, p);
        } else {
            line += " G01 X";
            append_r2c(line, (i % row) * 0.2, p);
            line += " Z";
            append_r2c(line, -static_cast<double>((i * 7919) % 2000) / 1000.0, p);
        }
        out.line(line);
    }
    out.commit();
}

}  // namespace

int main() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "velkaro_formats_bench";
    std::filesystem::create_directories(folder);
    NullUiPort ui;

    const long lines = 10'000'000;
    write_relief_gcode(folder / "relief.cnc", lines);
    // The peak is read after the G-code file is written, so the writer's memory is not counted;
    // since the peak never falls, the later difference shows only growth caused by the reader.
    const long rss_before = peak_rss_kib();
    auto start = std::chrono::steady_clock::now();
    Geometry g;
    wczytaj_cnc_plik(folder / "relief.cnc", g);
    const double read_s = seconds_since(start);
    std::printf(
        "G-code reader: %ld lines (%.0f MB) in %.3f s = %.2f M lines/s; %zu points, table %.1f bytes/point, "
        "peak RSS grew %.1f bytes/point\n",
        lines, static_cast<double>(std::filesystem::file_size(folder / "relief.cnc")) / 1e6, read_s,
        static_cast<double>(lines) / read_s / 1e6, g.tabl_cnc.size(),
        static_cast<double>(g.tabl_cnc.capacity() * sizeof(pkt_cnc)) / static_cast<double>(g.tabl_cnc.size()),
        static_cast<double>(peak_rss_kib() - rss_before) * 1024 / static_cast<double>(g.tabl_cnc.size()));

    Job job;
    const int w = 4000, h = 3000;
    job.picture.obraz = bench::photo_like(w, h);
    const double mp = static_cast<double>(w) * h / 1e6;
    for (const char* kind : {"PLY", "STL"}) {
        start = std::chrono::steady_clock::now();
        const double cpu = cpu_seconds();
        // The first letter of the kind picks the writer, and both writers are timed in wall and
        // processor seconds.
        if (kind[0] == 'P')
            exportdoply(job, ui, folder / "relief.ply", "");
        else
            exportdostl(job, ui, folder / "relief.stl");
        const double wall = seconds_since(start), used = cpu_seconds() - cpu;
        std::printf(
            "%s writer: %.1f MP in %.3f s (processor %.3f s) = %.2f MP/s (%.2f MP/s of processor time)\n",
            kind, mp, wall, used, mp / wall, mp / used);
    }

    // Deletes the temporary folder together with the G-code, PLY and STL files.
    std::filesystem::remove_all(folder);
    return 0;
}
