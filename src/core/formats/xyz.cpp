// XYZ point lists: the first pass that decides the marks and the tolerant line reader.
#include "core/formats/xyz.h"

#include <algorithm>
#include <string>

#include "core/formats/line_file.h"
#include "core/formats/text_scan.h"

namespace velkaro {

int ile_znakow(std::string_view zd, char zn) {
    return static_cast<int>(std::count(zd.begin(), zd.end(), zn));
}

namespace {

// The first pass: one line's part in deciding the marks; false after the tenth line.
struct MarksScan {
    XyzMarks m;
    int lines = 0;
    bool add_line(std::string_view line) {
        if (ile_znakow(line, ',') == 3) m.zn_dzies = ',';
        if (ile_znakow(line, '.') == 3) m.zn_dzies = '.';
        if (ile_znakow(line, ' ') == 2) m.zn_rozdz = ' ';
        if (ile_znakow(line, ',') == 2) m.zn_rozdz = ',';
        return ++lines < 10;
    }
};

// The second pass: every line that gives a point appends it.
struct PointsScan {
    XyzMarks m;
    ttabl_plt3d points;
    std::string line;
    bool add_line(std::string_view raw) {
        line.clear();
        for (const char c : raw)  // kaswspac
            if (c != ' ' || line.empty() || line.back() != ' ') line += c;
        const twyn_p3d w = oddaj_wspxyz(line, m.zn_rozdz, m.zn_dzies);
        if (w.czy_ok) points.push_back(w.p);
        return true;
    }
};

}  // namespace

XyzMarks xyz_marks(std::string_view bytes) {
    MarksScan scan;
    for_each_line(bytes, [&](std::string_view line) { return scan.add_line(line); });
    return scan.m;
}

twyn_p3d oddaj_wspxyz(std::string_view zd, char zn_rozdz, char zn_dzies) {
    twyn_p3d w;
    zd = trim_view(zd);
    if (zd.size() <= 4) return w;
    std::string texts[3];
    int current = 0;
    for (const char c : zd) {
        if ((c >= '0' && c <= '9') || c == '-' || c == zn_dzies) {
            texts[current] += c;
        } else if (c == zn_rozdz) {
            if (++current == 3) break;  // more fields (intensity, colour) are not part of the point
        }
    }
    float v[3];
    for (int i = 0; i < 3; ++i)
        if (!parse_float_text(texts[i], zn_dzies, zn_dzies, v[i])) return w;
    w.p = {v[0], v[1], v[2]};
    w.czy_ok = true;
    return w;
}

ttabl_plt3d wczytaj_xyz(std::string_view bytes) {
    PointsScan scan{xyz_marks(bytes), {}, {}};
    for_each_line(bytes, [&](std::string_view line) { return scan.add_line(line); });
    return std::move(scan.points);
}

ttabl_plt3d wczytaj_xyz_plik(const std::filesystem::path& plik) {
    MarksScan marks;
    for_each_file_line(plik, [&](std::string_view line) { return marks.add_line(line); });
    PointsScan scan{marks.m, {}, {}};
    std::error_code ignored;
    scan.points.reserve(points_to_reserve(count_file_lines(plik), std::filesystem::file_size(plik, ignored)));
    for_each_file_line(plik, [&](std::string_view line) { return scan.add_line(line); });
    if (scan.points.capacity() > scan.points.size() + scan.points.size() / 4) scan.points.shrink_to_fit();
    return std::move(scan.points);
}

}  // namespace velkaro
