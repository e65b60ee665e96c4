// HPGL: PU/PD commands to toolpath points with lift and plunge, and the PU/PD range writer.
#include "core/formats/hpgl.h"

#include <charconv>
#include <cmath>
#include <string>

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

// Plotter units to millimetres, rounded to `places` decimals.
bool plotter_to_mm(std::int32_t units, std::int32_t jednplt, std::uint8_t places, float& mm) {
    if (jednplt == 0) return false;
    const long double v = static_cast<long double>(units) * 25.4L / jednplt;
    mm = static_cast<float>(zaokr(static_cast<double>(v), places));
    return true;
}

}  // namespace

pkt_cnc p2r(std::string_view zd, const JobParams& params, std::uint8_t ilm_pp, UiPort& ui) {
    pkt_cnc result{};
    std::string cmd(trim_view(zd));
    upper_ascii(cmd);
    // "SPn;" selects a pen; it has no effect on the toolpath.
    if (cmd.starts_with("PU"))
        result.typ = kTypRapid;
    else if (cmd.starts_with("PD"))
        result.typ = kTypFeed;
    else
        return result;

    const std::string_view rest = std::string_view(cmd).substr(2, 100);
    const std::string_view part = rest.substr(0, rest.find(';'));
    if (part.find_first_of(" ,") == std::string_view::npos) return {};
    std::size_t split = part.find(',');
    if (split == std::string_view::npos) split = part.find(' ');
    std::int32_t a = 0, b = 0;
    if (!whole_number(part.substr(0, split), a) || !whole_number(part.substr(split + 1, 100), b) ||
        !plotter_to_mm(a, params.jednplt, ilm_pp, result.p1.x) ||
        !plotter_to_mm(b, params.jednplt, ilm_pp, result.p1.y)) {
        ui.kom("Błędna linia " + cmd);
        return {};
    }
    result.p1.z = static_cast<float>(result.typ == kTypRapid ? params.z_wysnad : params.z_maxgleb);
    result.f = params.predkpracy;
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
                ++length_;
                if (cmd_.empty() && is_blank_or_control(c)) continue;  // trimmed by p2r anyway
                if (cmd_.size() < kKept) cmd_ += c;
                continue;
            }
            if (length_ > 2) {
                cmd_ += ';';
                add(p2r(cmd_, params_, ilm_pp_, ui_));
            }
            cmd_.clear();
            length_ = 0;
        }
    }

    Ttabl_cnc table;

  private:
    // p2r looks at no more than the first 102 characters of a command, so a longer one is kept cut
    // (memory stays small for a file without any ";").
    static constexpr std::size_t kKept = 256;

    void add(const pkt_cnc& p) {
        if (p.typ != kTypRapid && p.typ != kTypFeed) return;
        if (p.typ != prev_.typ) {
            const float x = prev_.p1.x, y = prev_.p1.y;
            if (p.typ == kTypRapid) {  // lift: from the depth up to the safe height
                table.push_back({{x, y, z_maxgleb_}, 1, p.f});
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
    std::string cmd_;
    std::size_t length_ = 0;  // the command's full length, leading blanks included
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
