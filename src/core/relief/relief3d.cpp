// The 3D generator: header, start codes, set-up, passes of zig-zag or X+ rows, frame, stop codes.
#include "core/relief/relief3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/io/big_memory.h"
#include "core/io/output_file.h"
#include "core/relief/brightness.h"
#include "core/relief/cutter_compensation.h"
#include "core/relief/relief_emit.h"
#include "core/relief/relief_plan.h"
#include "core/settings/code_files.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

// How far ahead of the walk the toolpath table's pages are made present.
constexpr std::size_t kPrefaultWindow = 64u << 20;

// Walk state of the run: the job's walk state and the current point.
struct Walk {
    ReliefRun& run;
    double& ostx;
    double& osty;
    double& ostz;
    double& oststx1;
    blxyz xyz;

    // The move to (x, y, z) with no previous X and Z: always X and Z, Y when changed.
    void move_from_nowhere(float x, float y, float z) {
        pkt_cnc& pcg = run.job.geometry.pcg;
        pcg.p1 = blxyz{x, y, z};
        wyslxyz(run, pcg, kNoPreviousX, osty, kNoPreviousZ, false);
    }
    // Writes the end of the row's last run of equal depth.
    void flush() {
        move_from_nowhere(static_cast<float>(oststx1), static_cast<float>(osty), static_cast<float>(ostz));
    }
    // With a cutter shape: the height from which the cutter moves along `column` from walked row
    // `row` to the next one, s rows on, without cutting any row on the way.
    float step_height(std::int32_t column, std::int32_t row, std::int32_t s) const {
        const std::int32_t last = run.job.picture.obraz.height() - 1;
        const std::int32_t to = row < last - s ? row + s : last;
        return run.highest_pass_z(column, row, to);
    }
    // With a cutter shape, before the step to the next walked row: up to the step height when
    // the cutter stands lower, so the step cuts nothing.
    void rise_for_step(std::int32_t column, std::int32_t row, std::int32_t s) {
        const float height = step_height(column, row, s);
        if (!(height > ostz)) return;
        pkt_cnc& pcg = run.job.geometry.pcg;
        const float x = pcg.p1.x;
        pcg.p1 = blxyz{x, static_cast<float>(osty), height};
        wyslxyz(run, pcg, x, osty, ostz, false);
        ostz = height;
    }
};

void rapid_z(ReliefRun& run) {
    run.text.assign("Z");
    append_r2c(run.text, run.p.z_wysnad, run.p);
    run.out.pg0(run.text);
}

void rapid_to_origin(ReliefRun& run) {
    run.out.pg0(origin_xy(run.p));
}

void feed_to_origin(ReliefRun& run) {
    run.out.p("G01 " + origin_xy(run.p));
}

void walk_row(Walk& walk, std::int32_t row, std::int32_t s, bool& forward) {
    ReliefRun& run = walk.run;
    pkt_cnc& pcg = run.job.geometry.pcg;
    const std::int32_t w = run.job.picture.obraz.width();
    const bool step_follows =
        run.compensated() && static_cast<std::int64_t>(row) + s < run.brightness.height();
    if (run.p.direction == 2) {
        const std::int32_t end_column = forward ? w - 1 : 0;
        if (forward) {
            walk_pixels(run, 0, w, 1, row, s, walk.oststx1, walk.ostx, walk.osty, walk.ostz, walk.xyz);
            pcg.typ = kTypUnmarked;
        } else {
            walk_pixels(run, w - 1, -1, -1, row, s, walk.oststx1, walk.ostx, walk.osty, walk.ostz, walk.xyz);
        }
        walk.flush();
        if (step_follows) walk.rise_for_step(end_column, row, s);
        forward = !forward;
        return;
    }
    walk_pixels(run, 0, w, 1, row, s, walk.oststx1, walk.ostx, walk.osty, walk.ostz, walk.xyz);
    walk.flush();
    // Return to X 0 at the safe height and go down to the depth the row ended at; with a cutter
    // shape, to the height from which the step to the next row cuts nothing.
    rapid_z(run);
    pcg.typ = kTypUnmarked;
    walk.move_from_nowhere(pcg.p1.x, pcg.p1.y, static_cast<float>(run.p.z_wysnad));
    run.text.assign("X");
    append_r2c(run.text, 0, run.p);
    run.out.pg0(run.text);
    walk.move_from_nowhere(0, pcg.p1.y, pcg.p1.z);
    walk.oststx1 = 0;
    if (run.compensated()) walk.ostz = walk.step_height(0, row, s);
    // The two lines before were rapids and motion is modal: the descent, and the next row after
    // it, must run at feed.
    pcg.p1 = blxyz{0, static_cast<float>(walk.osty), static_cast<float>(walk.ostz)};
    wyslxyz_g01(run, pcg, kNoPreviousX, walk.osty, kNoPreviousZ);
}

void write_frame(ReliefRun& run, double d) {
    pkt_cnc& pcg = run.job.geometry.pcg;
    check_frame_offset(run, d);
    run.out.p("; " + run.job.texts.txt_frame);
    rapid_z(run);
    pcg.p1.z = static_cast<float>(run.p.z_wysnad);
    pcg.typ = kTypUnmarked;
    run.append();
    frame_corner(run, d);
    frame_feed(run);
    run.text.assign("G01 Z");
    append_r2c(run.text, run.p.glebramki, run.p);
    run.out.p(run.text);
    pcg.p1.z = static_cast<float>(run.p.glebramki);
    run.append();
    frame_sides(run, d);
}

}  // namespace

ReliefResult generuj_ufrez(Job& job, UiPort& ui, const std::filesystem::path& plikwyjsc, Clock clock) {
    if (job.picture.obraz.empty()) return {};
    const JobParams& p = job.params;
    const std::int32_t w = job.picture.obraz.width(), h = job.picture.obraz.height();

    OutputFile file(plikwyjsc, Writing::background);
    OutputFileSink sink(file);
    job.geometry.tabl_cnc.clear();
    job.geometry.program = {};
    job.relief.aktl = 0;
    GcodeLines out(sink, job.relief.aktl, p.czy_gennrl == 1);
    BrightnessPlane plane = tested_brightness(job, ui);
    job.relief.walk.ost_f = 1;
    ReliefRun run(job, ui, out, std::move(plane));
    if (p.tool_shape != ToolShape::none)
        run.use_compensated(compensate_depths(
            run.brightness, depth_levels(p, job.relief.stats, run.brightness.white()), p, ui));

    const std::int32_t r = liczba_przebiegow(p);
    if (!p.czy1przebieg) {
        ui.kom("Number sequence=" + std::to_string(r));
        ui.message("Number sequence=" + std::to_string(r));
    }
    report_source(job, ui);

    const double l = szerokosc_sekwencji(p);
    const std::int32_t s = wiersze_na_krok(p, p.srfreza);
    write_header(run, l, false, clock);
    for (const std::string& code : job.start_codes) out.p(code);

    pkt_cnc& pcg = job.geometry.pcg;
    out.p("G90");
    out.p("G21");
    out.p("F" + std::to_string(p.predkpracy));
    rapid_z(run);
    pcg = pkt_cnc{{0, 0, static_cast<float>(p.z_wysnad)}, kTypUnmarked, p.predkpracy};
    run.append();
    rapid_to_origin(run);
    feed_to_origin(run);

    // At most a Y line per walked row and two points per pixel: reserved once, never moved.
    // Only the pages written are ever touched, so the reservation costs address space alone;
    // fresh memory is asked for huge pages, so that it faults once per 2 MiB.
    const long double rows = std::ceil(static_cast<long double>(h) / s);
    const long double most = (rows * (2.0L * w + 8) + 16) * r + 64;
    Ttabl_cnc& table = job.geometry.tabl_cnc;
    const std::size_t capacity = table.capacity();
    if (job.relief.keep_toolpath) {
        table.reserve(table.size() +
                      static_cast<std::size_t>(std::min(most, static_cast<long double>(1 << 26))));
        run.point_lines.reserve(table.capacity());
        if (table.capacity() != capacity)
            advise_huge_pages(table.data() + table.size(),
                              (table.capacity() - table.size()) * sizeof(pkt_cnc));
    }
    // The table's pages are made present a little ahead of the walk by a second thread.
    PrefaultAhead prefault(table.data(), job.relief.keep_toolpath ? table.capacity() * sizeof(pkt_cnc) : 0,
                           kPrefaultWindow);

    WalkState& ws = job.relief.walk;
    Walk walk{run, ws.ostx, ws.osty, ws.ostz, ws.oststx1, {}};
    report_step(job, ui, l, s);
    ui.gauge_max(h - 1);
    for (std::int32_t pass = 1; pass <= r; ++pass) {
        // Every pass starts like the first: at the first pixel of row 0, Y and Z written.
        ws.start_pass();
        // The last pass's end left the kind of a rapid; this pass's moves are cuts, and a table
        // dump writes a rapid's kind as "G00".
        pcg.typ = kTypUnmarked;
        bool forward = true;
        run.set_pass(pass, r);
        out.p("; ******** " + job.texts.txt_przebieg + " " + std::to_string(pass) + " / " +
              std::to_string(r));
        for (std::int64_t row = 0; row < h; row += s) {
            ui.gauge_pos(static_cast<int>(row + 1));
            walk_row(walk, static_cast<std::int32_t>(row), s, forward);
            prefault.used(table.size() * sizeof(pkt_cnc));
        }
        rapid_z(run);
        pcg.p1.z = static_cast<float>(p.z_wysnad);
        pcg.typ = kTypUnmarked;
        run.append();
        rapid_to_origin(run);
        pcg.p1.x = pcg.p1.y = 0;
        run.append();
        feed_to_origin(run);
        pcg.p1.x = pcg.p1.y = 0;
        pcg.typ = kTypRapid;
        run.append();
    }
    ui.gauge_pos(h - 1);
    if (p.czyramka == 1) write_frame(run, odstep_ramki(p));
    rapid_z(run);
    pcg.p1.z = static_cast<float>(p.z_wysnad);
    run.append();
    for (const std::string& code : job.stop_codes) out.p(code);
    ReliefResult result = finish_program(run, file, plikwyjsc);
    // Many machines switch the spindle by hand, and many users forget to.
    if (!starts_spindle(job.start_codes)) ui.kom(job.texts.txt_no_spindle);
    return result;
}

}  // namespace velkaro
