// PLY writer: header, vertices row by row, faces from indices alone.
#include "core/formats/ply.h"

#include <charconv>

#include "core/formats/relief_points.h"
#include "core/relief/coord_text.h"
#include "core/relief/number_format.h"

namespace velkaro {

namespace {

void append_uint(std::string& out, std::uint64_t v) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace

bool exportdoply(Job& job, UiPort& ui, const std::filesystem::path& napl, std::string_view zrodlo) {
    require_picture(job);
    OutputFile out(napl);
    const std::uint64_t w = static_cast<std::uint64_t>(job.picture.obraz.width());
    const std::uint64_t h = static_cast<std::uint64_t>(job.picture.obraz.height());
    measure_brightness_if_needed(job, ui);
    ui.kom(relief_status_text(job));
    ui.gauge_max(static_cast<int>(h) - 1);
    ui.gauge_pos(0);

    out.line("ply");
    out.line("format ascii 1.0");
    out.line("comment Created by kyv ver." + job.versja +
             " - https://velkaro.example, source file:" + std::string(zrodlo));
    out.line("element vertex " + std::to_string(w * h));
    out.line("property float x");
    out.line("property float y");
    out.line("property float z");
    out.line("element face " + std::to_string((h - 1) * (w - 1)));
    out.line("property list uchar uint vertex_indices");
    out.line("end_header");

    LineBatch lines(out);
    std::string& t = lines.text;
    CoordText coords(job.params);  // each distinct coordinate formatted once
    for (std::uint64_t y = 0; y < h; ++y) {
        for (std::uint64_t x = 0; x < w; ++x) {
            const blxyz p = relief_point(job, ui, static_cast<int>(x), static_cast<int>(y));
            coords.append(t, p.x);
            t += ' ';
            coords.append(t, p.y);
            t += ' ';
            coords.append(t, p.z);
            lines.end_line();
        }
        ui.gauge_pos(static_cast<int>(y) + 1);
        if (ui.process_events()) return false;
    }
    for (std::uint64_t r = 0; r + 1 < h; ++r) {
        for (std::uint64_t c = 0; c + 1 < w; ++c) {
            const std::uint64_t a = r * w + c;
            t += "4 ";
            append_uint(t, a);
            t += ' ';
            append_uint(t, a + 1);
            t += ' ';
            append_uint(t, a + w + 1);
            t += ' ';
            append_uint(t, a + w);
            lines.end_line();
        }
        ui.gauge_pos(static_cast<int>(r) + 1);
        if (ui.process_events()) return false;
    }
    lines.flush();
    out.commit();
    ui.kom(job.texts.txt_zapiswplk + " " + napl.string());
    ui.beep();
    return true;
}

}  // namespace velkaro
