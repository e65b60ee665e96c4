// Per-run values and header lines of the relief generators.
#include "core/relief/relief_plan.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/io/output_file.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

// trunc of an extended value as a 32-bit count; `fallback` when not finite, clamped otherwise.
std::int32_t trunc_count(long double q, std::int32_t fallback) {
    // A quotient that is NaN or infinite, such as width_mm / coile with coile 0, gives the
    // caller's fallback rather than an undefined cast.
    if (!std::isfinite(q)) return fallback;
    // Truncation comes before the range checks, so 2147483647.9 becomes 2147483647 and still fits
    // without clamping.
    q = std::trunc(q);
    if (q > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (q < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(q);
}

}  // namespace

std::int32_t liczba_przebiegow(const JobParams& p) {
    // The zero test must come before the division below, so a zero per-pass depth never divides.
    if (p.czy1przebieg || p.maxgl1przeb == 0) return 1;
    // A negative depth gives a negative quotient: z_maxgleb -10 with maxgl1przeb 3 truncates -3.33
    // to -3, and the sign is dropped below to give 3 passes.
    std::int32_t r = trunc_count(static_cast<long double>(p.z_maxgleb) / p.maxgl1przeb, 1);
    // Negating the smallest 32-bit value would overflow, so it maps to the largest instead.
    if (r < 0)
        r = r == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -r;
    // A quotient under 1, for example 2 / 3 truncating to 0, still runs one pass.
    return r < 1 ? 1 : r;
}

std::int32_t wiersze_na_krok(const JobParams& p, double width_mm) {
    // Without cutter compensation each step covers a single row whatever the width.
    if (p.czyuwzgl_frez != 1) return 1;
    // With width 3 mm and coile 0.5 this gives 6 rows; a width under one pixel truncates to 0 and
    // is raised to 1.
    const std::int32_t s = trunc_count(static_cast<long double>(width_mm) / p.coile, 1);
    return s < 1 ? 1 : s;
}

double szerokosc_sekwencji(const JobParams& p) {
    // With proc_rob_sr_freza 50 and srfreza 6 mm the sequence is 3 mm wide; the product is taken
    // in extended precision before narrowing.
    return static_cast<double>(p.proc_rob_sr_freza / 100.0L * p.srfreza);
}

double odstep_ramki(const JobParams& p) {
    // A 6 mm cutter with odlramki 2 puts the frame 8 mm outside the picture.
    return static_cast<double>(static_cast<long double>(p.srfreza) + p.odlramki);
}

std::string rounded_mm(std::int32_t pixels, double coile, char separator) {
    // nearbyint follows the current rounding mode, which by default rounds half to even: 5 pixels
    // at 0.5 mm give 2.5, written as 2.
    return format_general(static_cast<double>(std::nearbyint(static_cast<long double>(pixels) * coile)),
                          separator);
}

std::string origin_xy(const JobParams& p) {
    std::string text = "X";
    append_r2c(text, 0, p);
    text += " Y";
    append_r2c(text, 0, p);
    return text;
}

std::string picture_size_mm(const Job& job) {
    const char sep = job.regional.decimal_separator;
    const double coile = job.params.coile;
    return " x=" + rounded_mm(job.picture.obraz.width(), coile, sep) +
           "mm, y=" + rounded_mm(job.picture.obraz.height(), coile, sep) + "mm";
}

BrightnessPlane tested_brightness(Job& job, UiPort& ui) {
    BrightnessPlane plane;
    // The plane is filled through the pointer, so the same test both reports its statistics and
    // supplies the walk's data.
    brightness_test(job, ui, &plane);
    return plane;
}

void report_source(const Job& job, UiPort& ui) {
    ui.kom(job.texts.txt_zrodlo + " " + job.picture.naplbmp + picture_size_mm(job));
}

void report_step(const Job& job, UiPort& ui, double l, std::int32_t s) {
    const char sep = job.regional.decimal_separator;
    ui.kom(job.texts.txt_step + " = " + format_general(l, sep) +
           " mm, step=" + format_general(job.params.coile, sep) + " " + job.texts.txt_step +
           " Y=" + std::to_string(s) + " pix.");
}

namespace {

// A comment line must stay one line: control characters (a line break in a file name) would
// start a line the machine executes. They become spaces.
std::string comment(std::string text) {
    // Tabs and carriage returns are replaced too, since every byte below 0x20 is caught.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

}  // namespace

std::string cutter_shape_line(const JobParams& p, char separator) {
    // write_header calls this only in 3D with a shape set, so the empty result for none is never
    // written there.
    switch (p.tool_shape) {
        case ToolShape::flat:
            return "; cutter shape: flat";
        case ToolShape::ball:
            return "; cutter shape: ball";
        case ToolShape::v:
            return "; cutter shape: V " + format_general(p.tool_angle, separator) + " deg";
        case ToolShape::none:
            break;
    }
    return {};
}

void write_header(ReliefRun& run, double l, bool czy_25d, Clock clock) {
    const Job& job = run.job;
    const JobParams& p = run.p;
    const LanguageTexts& t = job.texts;
    const char sep = job.regional.decimal_separator;
    const int w = job.picture.obraz.width(), h = job.picture.obraz.height();
    // The clock is read once, so the date and the time on the second line come from the same
    // instant.
    const LocalTime now = clock();
    run.out.p(comment(";KYV V." + job.versja + " Velkaro relief generator"));
    run.out.p(comment(";" + format_datetime(job.regional.short_date_format, now) + " " +
                      format_datetime(job.regional.long_time_format, now)));
    run.out.p(comment(";" + t.txt_zrodlo + " " + job.picture.naplbmp + " x=" + std::to_string(w) +
                      " y=" + std::to_string(h) + " pix."));
    run.out.p(comment(";1 pixel=" + format_general(p.coile, sep) + " mm"));
    run.out.p(comment(";" + t.txt_srednfreza + " " + format_general(p.srfreza, sep) + " mm"));
    if (!czy_25d && p.tool_shape != ToolShape::none) run.out.p(cutter_shape_line(p, sep));
    if (czy_25d) run.out.p(comment("; Z>=0 -> " + p.zd_nad + ", Z<0 -> " + p.zd_pod));
    run.out.p(comment("; % " + t.txt_srednfreza + "= " + std::to_string(p.proc_rob_sr_freza)));
    run.out.p(comment("; single sequence = " + format_general(l, sep) + " mm w osi Y"));
    run.out.p(comment(";" + t.txt_wielkosc + picture_size_mm(job)));
    // Any rodz_anal other than 0 or 1 writes no strategy line.
    if (p.rodz_anal == 0)
        run.out.p(comment(";" + t.txt_strategy + " " + t.txt_white +
                          "->Z=" + format_general(p.z_mingleb, sep) + ", " + t.txt_black +
                          "->Z=" + format_general(p.z_maxgleb, sep)));
    else if (p.rodz_anal == 1)
        run.out.p(comment(";" + t.txt_strategy + " " + t.txt_najjasniejszy +
                          "->Z=" + format_general(p.z_mingleb, sep) + ", " + t.txt_najciemniejszy +
                          "->Z=" + format_general(p.z_maxgleb, sep)));
    // The feed range appears only when the feed follows depth, which is also when frame_feed uses
    // predkpracymin.
    if (p.czyuwzglgl == 1)
        run.out.p(
            comment(";Max.F=" + std::to_string(p.predkpracy) + ", Min.F=" + std::to_string(p.predkpracymin)));
}

namespace {

// Appends the text of offset d written after "X" or "Y" where the frame lies at -d: "-" and
// r2c(d), or r2c(-d) for an offset of 0 or less (no doubled sign).
void append_negated(ReliefRun& run, double d) {
    // For d 8 this writes "-8."; for d -1 it writes r2c(1), so the text and the stored -d both
    // stand for +1.
    if (d > 0) {
        run.text += '-';
        append_r2c(run.text, d, run.p);
    } else {
        append_r2c(run.text, -d, run.p);
    }
}

// One frame line "<axis><value>" written with pg1, the value set on the current point, appended.
void frame_line(ReliefRun& run, char axis, double value, bool negated, bool feed_word = false) {
    // text is reused scratch, so it is reset first; the "G01 " prefix goes on only when asked.
    run.text.assign(feed_word ? "G01 " : "");
    run.text += axis;
    if (negated)
        append_negated(run, value);
    else
        append_r2c(run.text, value, run.p);
    run.out.pg1(run.text);
    // Only the axis on the line changes; the other coordinate of the current point keeps the value
    // set by the previous side.
    float& coordinate = axis == 'X' ? run.job.geometry.pcg.p1.x : run.job.geometry.pcg.p1.y;
    // The stored value matches the sign in the text: a negated 8 is written "-8." and stored as
    // -8.
    coordinate = static_cast<float>(negated ? -value : value);
    run.append();
}

}  // namespace

void check_frame_offset(ReliefRun& run, double d) {
    // The negated test also warns on NaN, which a plain d <= 0 would miss.
    if (!(d > 0))
        run.ui.kom("Frame distance " + format_general(d, run.job.regional.decimal_separator) +
                   " mm: the frame touches or crosses the relief");
}

void frame_corner(ReliefRun& run, double d) {
    run.text.assign("X");
    append_negated(run, d);
    run.text += " Y";
    append_negated(run, d);
    run.out.pg0(run.text);
    pkt_cnc& pcg = run.job.geometry.pcg;
    // Both axes get -d, matching the text append_negated wrote for either sign of d.
    pcg.p1.x = pcg.p1.y = static_cast<float>(-d);
    pcg.typ = kTypUnmarked;
    run.append();
}

void frame_feed(ReliefRun& run) {
    pkt_cnc& pcg = run.job.geometry.pcg;
    // Integer division truncates toward zero like trunc(predkpracy / 3).
    pcg.f = run.p.czyuwzglgl == 1 ? run.p.predkpracymin : run.p.predkpracy / 3;
    run.out.p("F" + std::to_string(pcg.f));
    run.append();
}

void frame_sides(ReliefRun& run, double d, bool feed_word) {
    const JobParams& p = run.p;
    const int w = run.job.picture.obraz.width(), h = run.job.picture.obraz.height();
    // For a 100 x 50 picture at coile 0.2 and d 8 the sides go to Y18, X28, Y-8 and X-8, closing
    // the rectangle at the corner frame_corner reached.
    frame_line(run, 'Y', static_cast<double>(static_cast<long double>(h) * p.coile + d), false, feed_word);
    frame_line(run, 'X', static_cast<double>(static_cast<long double>(w) * p.coile + d), false);
    frame_line(run, 'Y', d, true);
    frame_line(run, 'X', d, true);
}

ReliefResult finish_program(ReliefRun& run, OutputFile& file, const std::filesystem::path& plikwyjsc) {
    // M30 is added and the buffer flushed before the commit, so the committed file holds every
    // line.
    run.out.p("M30");
    run.out.flush();
    // A stop while the file goes to the disk leaves the earlier file of the name.
    file.commit([&run] { return run.ui.process_events(); });
    run.ui.process_events();
    run.ui.kom(run.job.texts.txt_zapiswplk + " " + plikwyjsc.string());
    // Widening the bounds after the commit means a stop during the write leaves the job's bounds
    // as they were.
    run.widen_job_bounds();
    run.ui.beep();
    ReliefResult result;
    result.written = true;
    result.lines = run.out.lines();
    result.bytes = file.size();
    // The run's first point index is computed here, before point_lines is moved out and its size
    // lost; when no toolpath is kept point_lines is empty and this equals the toolpath size.
    result.first_point = run.job.geometry.tabl_cnc.size() - run.point_lines.size();
    result.point_lines = std::move(run.point_lines);
    return result;
}

}  // namespace velkaro
