// Plain G-code: the point-line writers and the tolerant line-by-line reader.
#include "core/formats/gcode_table.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/formats/line_file.h"
#include "core/formats/point_span.h"
#include "core/formats/text_scan.h"
#include "core/io/big_memory.h"
#include "core/io/output_file.h"
#include "core/model/toolpath_ops.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

std::string kaswspac(std::string_view zd) {
    std::string out;
    out.reserve(zd.size());
    for (char c : zd)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

CncWordError::CncWordError(std::string word, std::uint64_t line)
    : Error((line ? "line " + std::to_string(line) + ": " : std::string()) + "the word \"" + word +
            "\" is not a valid number"),
      word_(std::move(word)),
      line_(line) {}

std::string cnc_word_message(const LanguageTexts& texts, const std::string& plik, const CncWordError& e) {
    std::string text = texts.gcode_bad_word.empty() ? kGcodeBadWordEn : texts.gcode_bad_word;
    for (const auto& [name, value] : {std::pair<std::string_view, std::string>{"{file}", plik},
                                      {"{line}", std::to_string(e.line())},
                                      {"{word}", e.word()}}) {
        const std::size_t at = text.find(name);
        if (at != std::string::npos) text.replace(at, name.size(), value);
    }
    return text;
}

namespace {

// The word that starts at `at`: its letter and what follows up to a blank or the next letter,
// at most 20 characters, so a message stays short whatever the line holds.
std::string word_at(std::string_view zd, std::size_t at) {
    std::size_t end = at + 1;
    while (end < zd.size() && end - at < 20 && !is_blank_or_control(zd[end]) &&
           !(zd[end] >= 'A' && zd[end] <= 'Z'))
        ++end;
    return std::string(zd.substr(at, end - at));
}

}  // namespace

float oddajwz(std::string_view zd, char znak) {
    const std::size_t at = zd.find(znak);
    if (at == std::string_view::npos) return 0;
    std::size_t end = at + 1;
    while (end < zd.size()) {
        const char c = zd[end];
        if (!((c >= '0' && c <= '9') || c == '-' || c == ',' || c == '.')) break;
        ++end;
    }
    const std::string_view text = zd.substr(at + 1, end - at - 1);
    float value = 0;
    if (!parse_float_text(text, '.', ',', value)) throw CncWordError(word_at(zd, at), 0);
    return value;
}

namespace {

bool has(std::string_view zd, std::string_view word) {
    return zd.find(word) != std::string_view::npos;
}

// Rounds half to even into 32 bits; values beyond the range give 0 (the F value is never used).
std::int32_t round_to_int(float v) {
    const double r = std::nearbyint(static_cast<double>(v));
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int32_t>(r);
}

// oczysczdcnc into a reused buffer: `out` becomes the cleaned line, empty for a dropped line.
void clean_line(std::string_view raw, std::string& out) {
    out.clear();
    std::string_view zd = trim_view(raw);
    if (zd.empty() || zd.front() == ';') return;
    zd = zd.substr(0, zd.find(';'));
    // Written in place at a cursor: appending character by character cost more than the rest.
    out.resize(zd.size());
    char* const to = out.data();
    std::size_t n = 0;
    for (char c : zd) {
        if (c == ' ' && n > 0 && to[n - 1] == ' ') continue;
        to[n++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    out.resize(n);
    if (out.front() == 'N') {
        const std::size_t space = out.find(' ');
        if (space != std::string::npos) out.erase(0, space + 1);
    }
    if (out.empty()) return;
    const char first = out.front();
    if (first != 'G' && first != 'M' && first != 'X' && first != 'Y' && first != 'Z') {
        out.clear();
        return;
    }
    if (out.find_first_of("XYZ") != std::string::npos) return;
    for (const char* word : {"G20", "G21", "G70", "G71", "G90", "G91", "M05", "M03"})
        if (has(out, word)) return;
    out.clear();
}

}  // namespace

std::string oczysczdcnc(std::string_view zd) {
    std::string out;
    clean_line(zd, out);
    return out;
}

sxyz oddaj_wspcnc(std::string_view zd) {
    sxyz w;
    if (has(zd, "G")) {
        const std::int32_t g = round_to_int(oddajwz(zd, 'G'));
        if (g == 0)
            w.pol = "G00";
        else if (g == 1)
            w.pol = "G01";
    }
    if (has(zd, "X")) {
        w.czyr = w.czyx = true;
        w.p.x = oddajwz(zd, 'X');
    }
    if (has(zd, "Y")) {
        w.czyr = w.czyy = true;
        w.p.y = oddajwz(zd, 'Y');
    }
    if (has(zd, "Z")) {
        w.czyr = w.czyz = true;
        w.p.z = oddajwz(zd, 'Z');
    }
    if (has(zd, "F")) {
        w.czyr = w.czyf = true;
        w.F = round_to_int(oddajwz(zd, 'F'));
    }
    for (const char* word : {"M05", "M03"}) {
        if (!has(zd, word)) continue;
        w.pol = word;
        w.czyr = true;
        w.czyx = w.czyy = w.czyz = false;
    }
    return w;
}

namespace {

// The reader's state over one file: the modal position and the points so far.
struct CncReader {
    Ttabl_cnc table;
    blxyz at;
    std::string line;
    std::vector<std::uint32_t>* point_lines = nullptr;  // the source line of every point, when asked
    std::uint32_t number = 0;                           // of the line being read, from 1

    bool add_line(std::string_view raw) {
        ++number;
        clean_line(raw, line);
        if (line.empty()) return true;
        sxyz w;
        try {
            w = oddaj_wspcnc(line);
        } catch (const CncWordError& e) {
            throw CncWordError(e.word(), number);
        }
        if (!w.czyr) return true;
        if (w.czyx) at.x = static_cast<float>(zaokr_coord(w.p.x, 4));
        if (w.czyy) at.y = static_cast<float>(zaokr_coord(w.p.y, 4));
        if (w.czyz) at.z = static_cast<float>(zaokr_coord(w.p.z, 4));
        table.push_back({at, static_cast<std::uint8_t>(w.pol == "M05" ? 1 : 0), 0});
        if (point_lines) point_lines->push_back(number);
        return true;
    }
};

// Runs `read_lines` (which feeds every line to the reader) and puts the points into the toolpath,
// also those read before a malformed number. `reserve` is the expected number of points.
template <typename ReadLines>
void read_toolpath(Geometry& g, std::size_t reserve, std::vector<std::uint32_t>* point_lines,
                   ReadLines read_lines) {
    CncReader reader;
    reader.point_lines = point_lines;
    if (point_lines) point_lines->clear();
    reader.table.reserve(reserve);
    // The table's fresh memory is asked for huge pages before the reader first touches it, so
    // that it faults once per 2 MiB instead of once per 4 KiB.
    if (reader.table.capacity() > 0)
        advise_huge_pages(reader.table.data(), reader.table.capacity() * sizeof(pkt_cnc));
    if (point_lines) {
        point_lines->reserve(reserve);
        if (point_lines->capacity() > 0)
            advise_huge_pages(point_lines->data(), point_lines->capacity() * sizeof(std::uint32_t));
    }
    auto finish = [&] {
        // A file of comments reserved far more than it kept.
        if (reader.table.capacity() > reader.table.size() + reader.table.size() / 4)
            reader.table.shrink_to_fit();
        g.tabl_cnc = std::move(reader.table);
        ++g.rev.tabl_cnc;
        g.program = {};
        minmax_tcnc(g);
    };
    try {
        read_lines(reader);
    } catch (const Error&) {
        finish();
        throw;
    }
    finish();
}

}  // namespace

void wczytaj_cnc(std::string_view bytes, Geometry& g) {
    std::uint64_t lines = 1;
    for_each_line(bytes, [&](std::string_view) { return ++lines, true; });
    read_toolpath(g, points_to_reserve(lines, bytes.size()), nullptr, [&](CncReader& r) {
        for_each_line(bytes, [&](std::string_view l) { return r.add_line(l); });
    });
}

void wczytaj_cnc_plik(const std::filesystem::path& plik, Geometry& g, const LanguageTexts& texts,
                      std::vector<std::uint32_t>* point_lines) {
    const std::uint64_t lines = count_file_lines(plik);
    std::error_code ignored;
    const std::uint64_t bytes = std::filesystem::file_size(plik, ignored);
    try {
        read_toolpath(g, points_to_reserve(lines, bytes), point_lines, [&](CncReader& r) {
            for_each_file_line(plik, [&](std::string_view l) { return r.add_line(l); });
        });
    } catch (const CncWordError& e) {
        throw Error(cnc_word_message(texts, plik.string(), e));
    }
}

void append_cnc_line(std::string& out, const pkt_cnc& p, char separator) {
    // A line without a motion word would run in whatever mode the controller is in, rapid on a
    // controller that starts in G0: every other kind (relief and imported points) is a feed move.
    out += p.typ == kTypRapid || p.typ == kTypJump ? "G00 " : "G01 ";
    out += 'x';
    append_general(out, zaokr_coord(p.p1.x, 4), separator);
    out += " y";
    append_general(out, zaokr_coord(p.p1.y, 4), separator);
    out += " z";
    append_general(out, zaokr_coord(p.p1.z, 4), separator);
}

namespace {

// The points of `span` as a program a machine can start: millimetres, absolute, the feed; a lift
// to the safe height, and when the first point lies below it a rapid above it and a feed move
// down; every point; the lift at the end. The controller may start anywhere, in any mode.
void write_program(OutputFile& out, const Ttabl_cnc& table, PointSpan span, const CncProgramFrame& frame,
                   char separator) {
    out.line("G21");
    out.line("G90");
    out.line("F" + std::to_string(frame.predkpracy));
    std::string safe = "G00 Z";
    append_general(safe, zaokr(frame.z_wysnad, 4), separator);
    std::string line;
    for (std::size_t i = span.first; i < span.end; ++i) {
        const pkt_cnc& p = table[i];
        line.clear();
        if (i == span.first) {
            out.line(safe);
            if (zaokr_coord(p.p1.z, 4) < zaokr(frame.z_wysnad, 4)) {
                line = "G00 x";
                append_general(line, zaokr_coord(p.p1.x, 4), separator);
                line += " y";
                append_general(line, zaokr_coord(p.p1.y, 4), separator);
                out.line(line);
                line.clear();
                append_cnc_line(line, pkt_cnc{p.p1, kTypFeed, p.f}, separator);
                out.line(line);
                continue;
            }
        }
        append_cnc_line(line, p, separator);
        out.line(line);
    }
    out.line(safe);
}

}  // namespace

CncProgramFrame cnc_program_frame(const JobParams& p) {
    return {p.predkpracy, p.z_wysnad};
}

bool zapisz_cnc(const Ttabl_cnc& table, const CncProgramFrame& frame, char separator,
                const std::filesystem::path& plik) {
    return zapisz_cnc(table, frame, 0, static_cast<long long>(table.size()) - 1, separator, plik);
}

bool zapisz_cnc(const Ttabl_cnc& table, const CncProgramFrame& frame, long long odp, long long dop,
                char separator, const std::filesystem::path& plik) {
    if (table.empty()) return false;
    OutputFile out(plik);
    write_program(out, table, existing_points(table.size(), odp, dop), frame, separator);
    out.commit();
    return true;
}

}  // namespace velkaro
