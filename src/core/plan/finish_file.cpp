// Writing the finishing program: header, start codes, set-up, the planned moves with only the
// changed axes and a motion word where the motion changes, stop codes.
#include "core/plan/finish_file.h"

#include <cmath>
#include <string>

#include "core/io/output_file.h"
#include "core/machine/machining_commands.h"
#include "core/model/toolpath_ops.h"
#include "core/plan/plan_cutter.h"
#include "core/plan/plan_program.h"
#include "core/relief/coord_text.h"
#include "core/relief/gcode_lines.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

// Flat and none both fall through to the flat text; `sep` is the job's decimal separator, used for
// every number.
std::string cutter_text(const CutterChoice& c, char sep) {
    switch (c.shape) {
        case ToolShape::ball:
            return "ball " + format_general(c.diameter, sep) + " mm";
        case ToolShape::v:
            return "V " + format_general(c.angle_deg, sep) + " deg " + format_general(c.diameter, sep) +
                   " mm";
        case ToolShape::flat:
        case ToolShape::none:
            break;
    }
    return "flat " + format_general(c.diameter, sep) + " mm";
}

// Rows, and any value the switch does not list, give "rows".
const char* pattern_text(FinishPattern p) {
    switch (p) {
        case FinishPattern::columns:
            return "columns";
        case FinishPattern::both:
            return "rows and columns";
        case FinishPattern::rows:
            break;
    }
    return "rows";
}

// The scallop line reads "not used" when a stepover is set or the cutter is flat, because
// finish_row_distance then ignores the scallop height. The lift count is written only when lifting
// over the top is on.
void write_header(GcodeLines& out, const Job& job, const CutterChoice& cutter, const FinishSetup& setup,
                  const FinishPath& path, Clock clock) {
    const JobParams& p = job.params;
    const char sep = job.regional.decimal_separator;
    write_plan_title(out, job, "Velkaro finishing", clock);
    out.p(plan_comment("; finishing cutter: " + cutter_text(cutter, sep)));
    if (p.finish_stepover > 0 || cutter.shape == ToolShape::flat)
        out.p(plan_comment("; scallop height: not used"));
    else
        out.p(plan_comment("; scallop height: " + format_general(p.finish_scallop, sep) + " mm"));
    out.p(plan_comment("; stepover: " + format_general(grid_mm(setup.row_distance), sep) + " mm"));
    out.p(plan_comment(std::string("; pattern: ") + pattern_text(setup.pattern) + ", " +
                       std::to_string(path.rows) + " rows"));
    if (setup.skip_top)
        out.p(plan_comment("; lifted over the top: " + std::to_string(path.lifts) + " times"));
}

}  // namespace

std::int32_t finish_feed_rate(const JobParams& p) {
    return p.finish_feed > 0 ? p.finish_feed : p.predkpracy;
}

FinishSetup finish_setup(const JobParams& p) {
    FinishSetup s;
    // A positive stepover wins; otherwise the distance comes from the scallop height and the
    // cutter's shape.
    s.row_distance = finish_row_distance(finish_cutter(p), p.finish_scallop, p.finish_stepover);
    s.pattern = p.finish_pattern;
    s.skip_top = p.finish_skip_top;
    s.top = p.z_mingleb;
    s.safe_z = p.z_wysnad;
    s.feed = finish_feed_rate(p);
    s.tolerance = p.finish_tolerance;
    s.machine = p.machine;
    return s;
}

std::string finish_file_name(const std::string& naplbmp) {
    const std::string stem = std::filesystem::path(naplbmp).stem().string();
    // For example, "pic.bmp" gives "pic_finish.cnc".
    return stem.empty() ? "finish.cnc" : stem + "_finish.cnc";
}

ReliefResult generate_finish(Job& job, UiPort& ui, const std::filesystem::path& path, Clock clock) {
    // Returns a default result with `written` false, so generate_finish_timed stops at once.
    if (job.picture.obraz.empty()) return {};
    const JobParams& p = job.params;
    const CutterChoice cutter = finish_cutter(p);
    const FinishSetup setup = finish_setup(p);
    // The surface and the whole plan are built before the file opens or the toolpath is cleared. A
    // cancel during planning therefore leaves the earlier toolpath as it was.
    const ReliefSurface surface = relief_surface(job, ui);
    const TipHeight tip(surface, cutter_form(cutter));
    const FinishPath plan = plan_finish(tip, setup, ui);

    OutputFile file(path, Writing::background);
    OutputFileSink sink(file);
    Geometry& g = job.geometry;
    // The revision bump tells readers of tabl_cnc that it changed. `aktl` restarts at 0 because
    // GcodeLines counts written lines into it.
    g.tabl_cnc.clear();
    g.program = {};
    ++g.rev.tabl_cnc;
    job.relief.aktl = 0;
    GcodeLines out(sink, job.relief.aktl, p.czy_gennrl == 1);
    ReliefResult result;
    const bool keep = job.relief.keep_toolpath;
    const std::int32_t feed = finish_feed_rate(p);
    // Each kept point records the output line it was written on, at the moment of the call, so
    // each toolpath point maps to its line in the file.
    auto append = [&](const TipPoint& at, std::uint8_t typ) {
        if (!keep) return;
        g.tabl_cnc.push_back(pkt_cnc{
            blxyz{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)}, typ, feed});
        result.point_lines.push_back(static_cast<std::uint32_t>(job.relief.aktl));
    };

    write_header(out, job, cutter, setup, plan, clock);
    for (const std::string& code : job.start_codes) out.p(code);
    out.p("G90");
    out.p("G21");
    out.p("F" + std::to_string(feed));
    // The first move names every axis; after it only the changed ones.
    double x = std::nan(""), y = std::nan(""), z = std::nan("");
    bool rapid = false, first = true;
    std::string text;
    for (const FinishMove& m : plan.moves) {
        text.clear();
        if (first || m.rapid != rapid) text += m.rapid ? "G0 " : "G1 ";
        // The number of characters before any axis, so that `axis` knows whether a space is
        // needed.
        const std::size_t bare = text.size();
        auto axis = [&](char name, double v, double& last) {
            // Exact comparison works because planned coordinates already lie on the 0.001 mm grid.
            if (v == last) return;
            if (text.size() > bare) text += ' ';
            text += name;
            append_r2c(text, v, p);
            last = v;
        };
        axis('X', m.to.x, x);
        axis('Y', m.to.y, y);
        axis('Z', m.to.z, z);
        // A move to the position already written produces no line. It also leaves the motion state
        // and the toolpath untouched.
        if (text.size() == bare) continue;
        out.p(text);
        // The motion changes only once a line is written, so a skipped move never changes the
        // G0/G1 state.
        rapid = m.rapid;
        first = false;
        append(m.to, m.rapid ? kTypRapid : kTypFeed);
    }
    for (const std::string& code : job.stop_codes) out.p(code);
    out.p("M30");
    out.flush();
    // The file replaces an earlier one only here, after the flush, so a throw before this point
    // leaves it intact.
    file.commit();
    ui.kom(job.texts.txt_zapiswplk + " " + path.string());
    if (keep) minmax_tcnc(g);
    ui.beep();
    result.written = true;
    result.lines = out.lines();
    result.bytes = file.size();
    result.first_point = 0;
    return result;
}

ReliefResult generate_finish_timed(Job& job, UiPort& ui, const std::filesystem::path& path, Clock clock) {
    ReliefResult result = generate_finish(job, ui, path, clock);
    // Reading the file back needs both a written file and a kept toolpath.
    if (!result.written || !job.relief.keep_toolpath) return result;
    // Marks the current toolpath revision as the one that came from the picture.
    job.geometry.relief_toolpath_rev = job.geometry.rev.tabl_cnc;
    try {
        program_of_relief(job, path, result);
    } catch (const Error& e) {
        ui.bl(e.what());
        return result;
    } catch (const Cancelled&) {
        return result;
    }
    report_machining_time(job, ui);
    return result;
}

}  // namespace velkaro
