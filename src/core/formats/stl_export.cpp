// STL writer: 80-byte header, little-endian count, 50-byte facets row by row.
#include "core/formats/stl_export.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "core/formats/relief_points.h"
#include "core/io/output_file.h"
#include "core/text/error.h"

namespace velkaro {

static_assert(std::endian::native == std::endian::little, "STL files are little-endian");

std::string padr(std::string_view zd, std::size_t ile) {
    std::string out(zd.substr(0, ile));
    out.resize(ile, '.');
    return out;
}

std::string stl_header(std::string_view nazwa) {
    std::string text = "Binary STL output from KYV:";
    for (const char c : nazwa) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80)
            text += c;
        else if (u >= 0xC0)
            text += '?';  // one "?" per UTF-8 character; continuation bytes skipped
    }
    return padr(text, 79) + ".";
}

void wyl_pkt_stl(Job& job, UiPort& ui, const piksel& p1, const piksel& p2, const piksel& p3, vertstl& pstl) {
    auto corner = [&](const piksel& p) {
        const blxyz v = relief_point(job, ui, p.x, p.y);
        return pktstl{v.x, v.y, v.z};
    };
    pstl.n = {0, 0, 0};
    pstl.v1 = corner(p1);
    pstl.v2 = corner(p2);
    pstl.v3 = corner(p3);
    pstl.ui = 0;
}

void exportdostl(Job& job, UiPort& ui, const std::filesystem::path& napl) {
    require_picture(job);
    OutputFile out(napl, Writing::background);
    const int w = job.picture.obraz.width(), h = job.picture.obraz.height();
    const std::uint64_t count = 2ull * static_cast<std::uint64_t>(h - 1) * static_cast<std::uint64_t>(w - 1);
    if (count > 0x7fffffffu)
        throw Error("The picture is too large for an STL file: " + std::to_string(count) + " triangles");
    measure_brightness_if_needed(job, ui);
    ui.kom("Saving head STL");
    out.write(stl_header(napl.filename().string()));
    const auto n = static_cast<std::int32_t>(count);
    out.write(std::string_view(reinterpret_cast<const char*>(&n), 4));
    ui.gauge_max(h - 2);
    ui.gauge_pos(0);
    ui.kom("Saving triangles " + std::to_string(n));
    vertstl f;
    f.n = {0, 0, 0};
    f.ui = 0;
    auto put = [&out](const vertstl& facet) {
        out.write(std::string_view(reinterpret_cast<const char*>(&facet), sizeof facet));
    };
    // Each pixel's point is computed once and kept for the two rows of facets it belongs to;
    // the facets are the ones wyl_pkt_stl gives for the same pixels.
    std::vector<pktstl> row_r(static_cast<std::size_t>(std::max(w, 0))), row_next(row_r.size());
    ReliefPoints points(job, ui);
    auto fill_row = [&](std::vector<pktstl>& row, int y) {
        for (int x = 0; x < w; ++x) {
            const blxyz v = points.point(x, y);
            row[static_cast<std::size_t>(x)] = {v.x, v.y, v.z};
        }
    };
    if (h > 1) fill_row(row_next, 0);
    for (int r = 0; r + 1 < h; ++r) {
        row_r.swap(row_next);
        fill_row(row_next, r + 1);
        for (std::size_t c = 0; c + 1 < row_r.size(); ++c) {
            // Corners in the reverse of the pixel order: Y falls as the row grows, so this is the
            // order that runs counter-clockwise seen from +Z.
            f.v1 = row_next[c];
            f.v2 = row_r[c + 1];
            f.v3 = row_r[c];
            put(f);
            f.v1 = row_next[c];
            f.v2 = row_next[c + 1];
            f.v3 = row_r[c + 1];
            put(f);
        }
        ui.gauge_pos(r);
        check_cancel(ui);
    }
    out.commit();
    ui.kom("End");
    ui.beep();
}

}  // namespace velkaro
