// The 2.5D generator: header with the code line, set-up, zig-zag rows of switching codes, frame.
#include "core/relief/relief25d.h"

#include "core/io/output_file.h"
#include "core/relief/brightness.h"
#include "core/relief/relief_emit.h"
#include "core/relief/relief_plan.h"

namespace velkaro {

namespace {

// True when a and b lie on different sides of zero (one >= 0, the other < 0).
bool crosses_zero(double a, double b) {
    return (a >= 0 && b < 0) || (a < 0 && b >= 0);
}

// One row of the walk; returns after writing the row's end where its last pixel wrote no line.
void walk_row(ReliefRun& run, std::int32_t row, std::int32_t s, bool forward) {
    WalkState& ws = run.job.relief.walk;
    pkt_cnc& pcg = run.job.geometry.pcg;
    const std::int32_t w = run.job.picture.obraz.width();
    bool last_wrote = false;
    for (std::int32_t i = 0; i < w; ++i) {
        const std::int32_t x = forward ? i : w - 1 - i;
        const std::int32_t j = run.sample(x, row, s);
        const blxyz pt = run.point(j, x, row);
        if (differs(pt.y, ws.osty)) {
            run.coord_line('Y', pt.y);
            pcg.p1.y = pt.y;
            pcg.typ = forward ? kTypRapid : kTypUnmarked;
            run.append();
            ws.osty = pt.y;
        }
        last_wrote = false;
        if (!differs(pt.z, ws.ostz)) {
            ws.oststx1 = pt.x;
        } else if (crosses_zero(pt.z, ws.ostz)) {
            pcg.p1 = pt;
            pcg.typ = kTypRapid;
            wyslxyz(run, pcg, ws.ostx, ws.osty, ws.ostz, true);
            last_wrote = true;
        }
        ws.ostz = pt.z;
        ws.ostx = pt.x;
        run.events();
    }
    // The row ends at its last pixel even when that pixel changed depth without a switch.
    if (!last_wrote) {
        pcg.p1 = blxyz{static_cast<float>(ws.ostx), static_cast<float>(ws.osty), static_cast<float>(ws.ostz)};
        if (forward) pcg.typ = kTypUnmarked;
        wyslxyz(run, pcg, kNoPreviousX, ws.osty, kNoPreviousZ, true);
    }
}

void write_frame(ReliefRun& run, double d) {
    check_frame_offset(run, d);
    run.out.p("; " + run.job.texts.txt_frame);
    run.out.p(run.p.zd_nad);
    frame_corner(run, d);
    frame_feed(run);
    run.out.p(run.p.zd_pod);
    run.job.geometry.pcg.typ = kTypRapid;
    run.append();
    // The corner is reached with G0; the sides must be cut at the frame feed, not at rapid speed.
    frame_sides(run, d, true);
}

void origin_lines(ReliefRun& run) {
    const std::string xy = origin_xy(run.p);
    run.out.pg0(xy);
    run.out.p("G01 " + xy);
}

}  // namespace

ReliefResult generuj_ufrez25d(Job& job, UiPort& ui, const std::filesystem::path& plikwyjsc, Clock clock) {
    if (job.picture.obraz.empty()) return {};
    const JobParams& p = job.params;
    const std::int32_t h = job.picture.obraz.height();

    OutputFile file(plikwyjsc, Writing::background);
    OutputFileSink sink(file);
    job.relief.aktl = 0;
    job.geometry.program = {};
    GcodeLines out(sink, job.relief.aktl, p.czy_gennrl == 1);
    ReliefRun run(job, ui, out, tested_brightness(job, ui));

    if (!p.czy1przebieg) {
        const std::string text =
            "Number sequence=" + std::to_string(liczba_przebiegow(p)) + " (the 2.5D program makes one pass)";
        ui.kom(text);
        ui.message(text);
    }
    report_source(job, ui);

    const double l = szerokosc_sekwencji(p);
    const std::int32_t s = wiersze_na_krok(p, l);
    write_header(run, l, true, clock);

    pkt_cnc& pcg = job.geometry.pcg;
    out.p("G90");
    out.p("G21");
    out.p("F" + std::to_string(p.predkpracy));
    pcg = pkt_cnc{{0, 0, 0}, kTypUnmarked, p.predkpracy};
    run.append();
    ui.gauge_max(h + 1);
    out.p(p.zd_nad);
    origin_lines(run);
    pcg.p1 = blxyz{0, 0, 0};
    pcg.typ = kTypUnmarked;
    run.append();

    job.relief.walk.start_pass();
    report_step(job, ui, l, s);
    bool forward = true;
    for (std::int64_t row = 0; row < h; row += s) {
        ui.gauge_pos(static_cast<int>(row + 1));
        walk_row(run, static_cast<std::int32_t>(row), s, forward);
        forward = !forward;
    }
    if (p.czyramka == 1) write_frame(run, odstep_ramki(p));
    out.p(p.zd_nad);
    return finish_program(run, file, plikwyjsc);
}

}  // namespace velkaro
