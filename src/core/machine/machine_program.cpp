// Mapping table points to moves by source line, the table as moves, and the time texts.
#include "core/machine/machine_program.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/machine/time_model.h"

namespace velkaro {

void estimate_machine_program(Geometry& g, const MachineProfile& machine) {
    MachineProgram& p = g.program;
    // With no known program there is nothing to estimate again; otherwise the total and every
    // move's end time are refreshed.
    if (!p.known) return;
    p.machine = machine;
    p.total_s = estimate_time(p.stream, machine, &p.move_end_s).total_s;
}

void set_machine_program(Geometry& g, const MachineProfile& machine, MoveStream stream,
                         std::size_t first_point, const std::vector<std::uint32_t>& point_lines,
                         const std::function<void()>& check) {
    MachineProgram& p = g.program;
    // Clears the old program, so it stays unknown until the estimate below succeeds.
    p = {};
    p.stream = std::move(stream);
    // Moves are in line order, so one walk over both finds each point's move.
    const std::vector<MachineMove>& moves = p.stream.moves;
    std::vector<std::uint32_t>& map = p.stream.move_of_table_point;
    // Points before `first_point` or past `end` keep kBeforeProgram.
    map.assign(g.tabl_cnc.size(), kBeforeProgram);
    // The points of one line (an arc's chords and its end) take that line's last moves in order.
    std::size_t next = 0;  // moves before `next` come from lines at or before the current one
    // Stops at the shorter of the table and the points that have a line.
    const std::size_t end = std::min(map.size(), first_point + point_lines.size());
    for (std::size_t i = first_point; i < end;) {
        const std::uint32_t line = point_lines[i - first_point];
        // j ends the run of consecutive points read from the same line.
        std::size_t j = i + 1;
        while (j < end && point_lines[j - first_point] == line) ++j;
        while (next < moves.size() && moves[next].line < line) ++next;
        // first_move is this line's first move; once `next` has passed its moves, next -
        // first_move is how many the line has.
        const std::size_t first_move = next;
        while (next < moves.size() && moves[next].line <= line) ++next;
        for (std::size_t k = i; k < j; ++k) {
            const std::size_t from_end = j - 1 - k;
            // No move at or before this line: the point stays before the program.
            if (next == 0) continue;
            // With first_move 10 and next 15, three points get moves 12, 13 and 14; with one move,
            // all three get move 10; with none, they get next - 1, the last move of an earlier
            // line.
            const std::size_t move = next - first_move > from_end ? next - 1 - from_end
                                     : next > first_move          ? first_move
                                                                  : next - 1;
            map[k] = static_cast<std::uint32_t>(move);
        }
        i = j;
    }
    p.machine = machine;
    TimeOptions options;
    options.check = check;
    // A throw, from the estimate or from `check`, leaves no half-made program behind.
    try {
        p.total_s = estimate_time(p.stream, machine, &p.move_end_s, options).total_s;
    } catch (...) {
        p = {};
        throw;
    }
    p.known = true;
}

MoveStream moves_of_table(const Ttabl_cnc& table, std::int32_t feed) {
    MoveStream s;
    s.moves.reserve(table.size());
    s.move_of_table_point.reserve(table.size());
    for (const pkt_cnc& pt : table) {
        MachineMove m;
        m.x_mm = pt.p1.x;
        m.y_mm = pt.p1.y;
        m.z_mm = pt.p1.z;
        // Pen-up kinds run at the rapid rate.
        m.rapid = pt.typ == kTypRapid || pt.typ == kTypJump;
        const double f = pt.f > 0 ? pt.f : feed;
        // A setting is added only when the feed changes, so consecutive points with one feed share
        // it; its dwell is 0.
        if (s.settings.empty() || s.settings.back().feed_mm_per_min != f) s.settings.push_back({f, 0});
        m.setting = static_cast<std::uint32_t>(s.settings.size() - 1);
        // Point i maps to move i.
        s.move_of_table_point.push_back(static_cast<std::uint32_t>(s.moves.size()));
        s.moves.push_back(m);
    }
    return s;
}

std::optional<double> machining_time_at(const Geometry& g, std::size_t index) {
    const MachineProgram& p = g.program;
    // The index must lie within both the map and the table.
    if (!p.known || index >= p.stream.move_of_table_point.size() || index >= g.tabl_cnc.size())
        return std::nullopt;
    const std::uint32_t move = p.stream.move_of_table_point[index];
    // Points before the program, or mapped past the end times, count as 0 seconds.
    if (move == kBeforeProgram || move >= p.move_end_s.size()) return 0.0;
    return p.move_end_s[move];
}

std::optional<double> machining_total(const Geometry& g) {
    if (!g.program.known) return std::nullopt;
    return g.program.total_s;
}

std::string clock_text(double seconds) {
    // Negative times show as 0; 11560.4 s rounds to 11560, which gives "3:12:40".
    const long long s = std::llround(std::fmax(0, seconds));
    char text[40];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

std::string duration_text(double seconds) {
    char tail[48];
    std::snprintf(tail, sizeof tail, " (%.1f s)", seconds);
    return clock_text(seconds) + tail;
}

std::string machining_time_line(const std::string& label, double seconds) {
    const double s = std::fmax(0, seconds);
    // The limit is 59.5, not 60, so a time that rounds to 60 s shows as "1 min", not "60 s".
    if (s < 59.5) return label + " " + std::to_string(std::llround(s)) + " s";
    const long long minutes = std::llround(s / 60);
    // Minutes are rounded first: 3599 s gives 60 min, which shows as "1 h 0 min".
    if (minutes < 60) return label + " " + std::to_string(minutes) + " min";
    return label + " " + std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

}  // namespace velkaro
