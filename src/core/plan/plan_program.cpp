// The program of a plan: header, start codes, set-up, the moves with only what changes, stop codes.
#include "core/plan/plan_program.h"

#include <cmath>
#include <limits>

#include "core/io/output_file.h"
#include "core/machine/time_model.h"
#include "core/relief/coord_text.h"
#include "core/relief/gcode_lines.h"
#include "core/text/number_format.h"

namespace velkaro {

// Rounds to the nearest 0.001 mm by scaling to thousandths and back, e.g. 2.0004 gives 2000.4,
// then 2000, then 2.0.
double written_mm(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// The 1e-6 taken off before ceil keeps a value already on the grid from climbing a step on float
// noise, e.g. 1500.0000000002 stays 1500; 1.2341 still gives 1234.1, then 1235, then 1.235.
double written_z_up(double z) {
    return std::ceil(z * 1000.0 - 1e-6) / 1000.0;
}

// The cast to unsigned char leaves bytes 0x80 and above (multi-byte text) untouched; only bytes
// below 0x20 and 0x7F are replaced.
std::string plan_comment(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

void write_plan_title(GcodeLines& out, const Job& job, const std::string& title, Clock clock) {
    // The clock is read once, so the date and the time on the next line come from the same
    // instant.
    const LocalTime now = clock();
    out.p(plan_comment(";KYV V." + job.versja + " " + title));
    out.p(plan_comment(";" + format_datetime(job.regional.short_date_format, now) + " " +
                       format_datetime(job.regional.long_time_format, now)));
    out.p(plan_comment(";" + job.texts.txt_zrodlo + " " + job.picture.naplbmp +
                       " x=" + std::to_string(job.picture.obraz.width()) +
                       " y=" + std::to_string(job.picture.obraz.height()) + " pix."));
    out.p(
        plan_comment(";1 pixel=" + format_general(job.params.coile, job.regional.decimal_separator) + " mm"));
}

namespace {

// Writes the moves with only what changed since the line before.
class MoveWriter {
  public:
    // Holds references to `out` and `p`, so it must not outlive them. Axes are compared as
    // formatted text, so only a change visible at the written precision counts as a change.
    MoveWriter(GcodeLines& out, const JobParams& p) : out_(out), p_(p) {}

    /// The first move: the lift alone, with X and Y unknown until written.
    void lift(double z) {
        text_.clear();
        axis('Z', z, z_);
        // Marking the mode as known and rapid here means the following rapid moves carry no mode
        // word.
        out_.pg0(text_);
        mode_known_ = true;
        last_rapid_ = true;
    }

    void move(const PlanMove& m) {
        text_.clear();
        const bool rapid = m.rapid();
        // The mode word is written only when the mode changes, or before any mode has been
        // written.
        if (rapid != last_rapid_ || !mode_known_) text_ += rapid ? "G0 " : "G1 ";
        const std::size_t words = text_.size();
        axis('X', m.x, x_);
        axis('Y', m.y, y_);
        axis('Z', m.z, z_);
        // A dropped move leaves the mode and the feed state as they were, so the next written line
        // still carries the words it needs.
        if (text_.size() == words) return;  // no motion at the written precision
        // `feed_` starts at -1, so the first feed move always gets an F word; rapids never do.
        if (!rapid && m.feed != feed_) {
            text_ += " F" + std::to_string(m.feed);
            feed_ = m.feed;
        }
        out_.p(text_);
        last_rapid_ = rapid;
        mode_known_ = true;
    }

  private:
    void axis(char name, double v, std::string& last) {
        std::string t;
        append_r2c(t, v, p_);
        if (t == last) return;
        // A separator is added only when the line already has text that doesn't end in a space;
        // the mode word already ends with one.
        if (text_.size() > 0 && text_.back() != ' ') text_ += ' ';
        text_ += name;
        text_ += t;
        last = t;
    }

    GcodeLines& out_;
    const JobParams& p_;
    std::string text_, x_, y_, z_;
    bool last_rapid_ = true;
    bool mode_known_ = false;
    std::int32_t feed_ = -1;
};

}  // namespace

PlanFileResult write_plan_program(Job& job, const std::filesystem::path& path,
                                  const std::vector<std::string>& header, const PlanPath& plan, Clock clock) {
    const JobParams& p = job.params;
    OutputFile file(path, Writing::inline_);
    OutputFileSink sink(file);
    // The line counter is reset here, before `GcodeLines` is built with it.
    job.relief.aktl = 0;
    GcodeLines out(sink, job.relief.aktl, p.czy_gennrl == 1);
    write_plan_title(out, job, "Velkaro relief generator", clock);
    for (const std::string& line : header) out.p(plan_comment(";" + line));
    for (const std::string& code : job.start_codes) out.p(code);
    out.p("G90");
    out.p("G21");
    MoveWriter writer(out, p);
    // The machine may stand anywhere: the first move lifts alone, then every axis is written.
    writer.lift(p.z_wysnad);
    // Z matches the lift, so only X and Y are written on this line.
    writer.move(PlanMove{plan.start_x, plan.start_y, p.z_wysnad, 0});
    for (const PlanMove& m : plan.moves) writer.move(m);
    // The closing lift stands over the last move's X and Y, or over the start when the plan has no
    // moves.
    writer.move(PlanMove{plan.moves.empty() ? plan.start_x : plan.moves.back().x,
                         plan.moves.empty() ? plan.start_y : plan.moves.back().y, p.z_wysnad, 0});
    for (const std::string& code : job.stop_codes) out.p(code);
    out.p("M30");
    out.flush();
    // Commit comes after flush, so an earlier file is replaced only by a complete one.
    file.commit();
    return PlanFileResult{out.lines(), file.size()};
}

MoveStream plan_move_stream(const PlanPath& plan) {
    MoveStream s;
    s.start_x_mm = plan.start_x;
    s.start_y_mm = plan.start_y;
    s.start_z_mm = plan.start_z;
    // Setting 0 stands for rapids; each change of feed appends a setting, and feed moves point at
    // the latest one. Feeds 400, 400, 600 give settings {0, 400, 600} and indices 1, 1, 2.
    s.settings.push_back(MoveSetting{0, 0});
    s.moves.reserve(plan.moves.size());
    std::int32_t feed = -1;
    for (const PlanMove& m : plan.moves) {
        MachineMove mm;
        mm.x_mm = m.x;
        mm.y_mm = m.y;
        mm.z_mm = m.z;
        mm.rapid = m.rapid() ? 1 : 0;
        if (!m.rapid()) {
            if (m.feed != feed) {
                s.settings.push_back(MoveSetting{static_cast<double>(m.feed), 0});
                feed = m.feed;
            }
            mm.setting = static_cast<std::uint32_t>(s.settings.size() - 1);
        }
        s.moves.push_back(mm);
    }
    return s;
}

double plan_seconds(const MachineProfile& machine, double x, double y, double z,
                    const std::vector<PlanMove>& moves) {
    TimeEstimator t(machine, x, y, z);
    MoveSetting rapid{0, 0};
    for (const PlanMove& m : moves) {
        MachineMove mm;
        mm.x_mm = m.x;
        mm.y_mm = m.y;
        mm.z_mm = m.z;
        mm.rapid = m.rapid() ? 1 : 0;
        // Feed moves get a setting built from their own feed, so no setting table is needed for
        // the estimate.
        t.add(mm, m.rapid() ? rapid : MoveSetting{static_cast<double>(m.feed), 0});
    }
    return t.finish(0).total_s;
}

}  // namespace velkaro
