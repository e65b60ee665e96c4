// PLY writer: header, vertices row by row, faces from indices alone.
#include "core/formats/ply.h"

#include "core/formats/relief_points.h"
#include "core/text/decimal_text.h"

namespace velkaro {

void exportdoply(Job& job, UiPort& ui, const std::filesystem::path& napl, std::string_view zrodlo) {
    require_picture(job);
    OutputFile out(napl, Writing::background);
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
    write_point_lines(job, ui, lines, ' ');
    // The four indices of a face mostly go up by one from the face before: counted in text.
    DecimalText a, b, c, d;
    for (std::uint64_t r = 0; r + 1 < h; ++r) {
        for (std::uint64_t col = 0; col + 1 < w; ++col) {
            const auto first = static_cast<std::int64_t>(r * w + col),
                       next_row = static_cast<std::int64_t>(w);
            // Corners in the reverse of the pixel order, counter-clockwise seen from +Z since Y
            // falls as the row grows.
            a.set(first + next_row);
            b.set(first + next_row + 1);
            c.set(first + 1);
            d.set(first);
            char* line = lines.room();
            line[0] = '4';
            line[1] = ' ';
            line += 2 + a.put(line + 2);
            *line++ = ' ';
            line += b.put(line);
            *line++ = ' ';
            line += c.put(line);
            *line++ = ' ';
            line += d.put(line);
            lines.end_line(line);
        }
        ui.gauge_pos(static_cast<int>(r) + 1);
        check_cancel(ui);
    }
    lines.flush();
    out.commit();
    ui.kom(job.texts.txt_zapiswplk + " " + napl.string());
    ui.beep();
}

}  // namespace velkaro
