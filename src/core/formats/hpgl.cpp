// HPGL: PU/PD commands to toolpath points with lift and plunge, and the PU/PD range writer.
#include "core/formats/hpgl.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "core/formats/line_file.h"
#include "core/formats/point_span.h"
#include "core/formats/text_scan.h"
#include "core/io/output_file.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

// Leading spaces, an optional "-", digits and nothing else; false beyond 32 bits.
bool whole_number(std::string_view text, std::int32_t& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The values of a command: separated by commas when it has any, otherwise by runs of spaces; each
// a whole number with optional leading spaces. False when one is not.
bool read_values(std::string_view part, std::vector<std::int32_t>& values) {
    const bool commas = part.find(',') != std::string_view::npos;
    while (!part.empty()) {
        const std::size_t end = part.find(commas ? ',' : ' ');
        const std::string_view text = part.substr(0, end);
        part = end == std::string_view::npos ? std::string_view() : part.substr(end + 1);
        if (!commas && text.empty()) continue;
        std::int32_t v = 0;
        if (!whole_number(text, v)) return false;
        values.push_back(v);
        if (commas && end != std::string_view::npos && part.empty()) return false;  // a trailing comma
    }
    return true;
}

// The command as a wrong-line message shows it: a very long one cut to its first 256 characters.
std::string shown_command(const std::string& cmd) {
    return cmd.size() > 257 ? cmd.substr(0, 256) + ";" : cmd;
}

// Plotter units to millimetres, rounded to `places` decimals.
bool plotter_to_mm(std::int32_t units, std::int32_t jednplt, std::uint8_t places, float& mm) {
    if (jednplt == 0) return false;
    const long double v = static_cast<long double>(units) * 25.4L / jednplt;
    mm = static_cast<float>(zaokr(static_cast<double>(v), places));
    return true;
}

}  // namespace

PltCommand p2r(std::string_view zd, std::uint8_t pen, const JobParams& params, std::uint8_t ilm_pp,
               UiPort& ui) {
    PltCommand result;
    std::string cmd(trim_view(zd));
    upper_ascii(cmd);
    // "SPn;" selects a pen and "PR" plots relative; neither moves this toolpath.
    std::uint8_t typ = pen;
    if (cmd.starts_with("PU"))
        typ = kTypRapid;
    else if (cmd.starts_with("PD"))
        typ = kTypFeed;
    else if (!cmd.starts_with("PA"))
        return result;

    std::string_view part = std::string_view(cmd).substr(2);
    part = part.substr(0, part.find(';'));
    // A lone value without any separator was never a coordinate pair: nothing, and no message.
    if (!part.empty() && part.find_first_of(" ,") == std::string_view::npos) return result;
    std::vector<std::int32_t> values;
    if (!read_values(part, values) || values.size() % 2 != 0) {
        ui.kom("Błędna linia " + shown_command(cmd));
        return result;
    }
    for (std::size_t i = 0; i < values.size(); i += 2) {
        pkt_cnc p{{}, typ, params.predkpracy};
        if (!plotter_to_mm(values[i], params.jednplt, ilm_pp, p.p1.x) ||
            !plotter_to_mm(values[i + 1], params.jednplt, ilm_pp, p.p1.y)) {
            ui.kom("Błędna linia " + shown_command(cmd));
            result.points.clear();
            return result;
        }
        p.p1.z = static_cast<float>(typ == kTypRapid ? params.z_wysnad : params.z_maxgleb);
        result.points.push_back(p);
    }
    result.pen = typ;
    return result;
}

namespace {

// The reader's state over one file: the command being collected and the previous point.
class PltReader {
  public:
    PltReader(const JobParams& params, std::uint8_t ilm_pp, UiPort& ui)
        : params_(params),
          ilm_pp_(ilm_pp),
          ui_(ui),
          z_wysnad_(static_cast<float>(params.z_wysnad)),
          z_maxgleb_(static_cast<float>(params.z_maxgleb)) {}

    void feed(std::string_view bytes) {
        for (const char c : bytes) {
            if (c == '\r' || c == '\n') continue;
            if (c != ';') {
                if (cmd_.empty() && is_blank_or_control(c)) continue;  // trimmed by p2r anyway
                if (cmd_.size() < kKept)
                    cmd_ += c;
                else
                    too_long_ = true;
                continue;
            }
            cmd_ += ';';
            if (too_long_)
                ui_.kom("Błędna linia " + shown_command(cmd_));
            else
                command(p2r(cmd_, pen_, params_, ilm_pp_, ui_));
            cmd_.clear();
            too_long_ = false;
        }
    }

    Ttabl_cnc table;

  private:
    // A command longer than this is refused whole rather than read cut (memory stays small for a
    // file without any ";"); a thousand pairs need a few kilobytes.
    static constexpr std::size_t kKept = 1 << 20;

    void command(const PltCommand& c) {
        if (c.pen) pen_ = c.pen;
        for (const pkt_cnc& p : c.points) add(p);
    }

    void add(const pkt_cnc& p) {
        if (p.typ != prev_.typ) {
            const float x = prev_.p1.x, y = prev_.p1.y;
            if (p.typ == kTypRapid) {  // lift: from the depth up to the safe height
                // Only a pen that was down stands at the depth: a file's first command starts
                // at the safe height, not with a rapid plunge at the origin.
                if (prev_.typ == kTypFeed) table.push_back({{x, y, z_maxgleb_}, 1, p.f});
                table.push_back({{x, y, z_wysnad_}, 1, p.f});
            } else {  // plunge: from the safe height down to the cut
                table.push_back({{x, y, z_wysnad_}, 1, p.f});
                table.push_back({{x, y, p.p1.z}, 2, p.f});
            }
        }
        table.push_back(p);
        prev_ = p;
    }

    const JobParams& params_;
    std::uint8_t ilm_pp_;
    UiPort& ui_;
    float z_wysnad_, z_maxgleb_;
    pkt_cnc prev_{{0, 0, 0}, 9, 0};  // type 9: no point read yet
    std::uint8_t pen_ = kTypRapid;   // the pen starts up
    std::string cmd_;
    bool too_long_ = false;
};

}  // namespace

Ttabl_cnc wczytaj_z_plt1(std::string_view bytes, const JobParams& params, std::uint8_t ilm_pp, UiPort& ui) {
    PltReader reader(params, ilm_pp, ui);
    reader.feed(bytes);
    return std::move(reader.table);
}

Ttabl_cnc wczytaj_z_plt1_plik(const std::filesystem::path& napl, const JobParams& params, std::uint8_t ilm_pp,
                              UiPort& ui) {
    PltReader reader(params, ilm_pp, ui);
    FilePieces file(napl);
    std::string_view piece;
    while (file.next(piece)) reader.feed(piece);
    return std::move(reader.table);
}

namespace {

// x millimetres in plotter units, rounded half away from zero (zaokr to zero places; std::round
// rounds the same way over the whole double range), as a decimal integer.
void append_plotter_units(std::string& out, float mm, std::int32_t jednplt) {
    const double units = static_cast<double>(static_cast<long double>(mm) / 25.4L * jednplt);
    if (!std::isfinite(units)) return append_general(out, units, '.');
    const double r = std::round(units);
    char buf[400];
    const auto res = std::fabs(r) < 1e18 ? std::to_chars(buf, buf + sizeof buf, static_cast<long long>(r))
                                         : std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed);
    out.append(buf, res.ptr);
}

}  // namespace

bool zapisz_plt(const Ttabl_cnc& table, std::int32_t jednplt, long long odp, long long dop,
                const std::filesystem::path& plik) {
    if (table.empty()) return false;
    OutputFile out(plik);
    const PointSpan span = existing_points(table.size(), odp, dop);
    std::string line;
    for (std::size_t i = span.first; i < span.end; ++i) {
        const pkt_cnc& p = table[i];
        line.clear();
        if (p.typ == kTypRapid || p.typ == kTypJump)
            line += "PU";
        else if (p.typ == kTypFeed)
            line += "PD";
        append_plotter_units(line, p.p1.x, jednplt);
        line += ' ';
        append_plotter_units(line, p.p1.y, jednplt);
        line += ';';
        out.line(line);
    }
    out.commit();
    return true;
}

}  // namespace velkaro
