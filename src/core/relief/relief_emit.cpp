// Brightness sampling, the 3D point step and the move line.
#include "core/relief/relief_emit.h"

#include <charconv>
#include <cmath>

#include "core/error.h"
#include "core/relief/brightness.h"
#include "core/relief/number_format.h"

namespace velkaro {

std::int32_t sampled_brightness(const PixelTable& table, std::int32_t aktx, std::int32_t poczy,
                                std::int32_t zilupkt, std::int32_t rodzaj, UiPort& ui) {
    if (rodzaj < 0 || rodzaj > 2) {
        ui.bl("bez zrodzaju aktx=" + std::to_string(aktx) + " poczy=" + std::to_string(poczy));
        return table.at(aktx, poczy).jasnosc;
    }
    if (zilupkt == 1) return table.at(aktx, poczy).jasnosc;
    if (static_cast<std::int64_t>(poczy) + zilupkt > table.height()) zilupkt = table.height() - poczy;
    std::int32_t largest = 0, smallest = 255, sum = 0;
    for (std::int32_t y = poczy; y < poczy + zilupkt; ++y) {
        const std::int32_t j = table.at(aktx, y).jasnosc;
        if (j > largest) largest = j;
        if (j < smallest) smallest = j;
        sum += j;
    }
    if (rodzaj == 0) return largest;
    if (rodzaj == 2) return smallest;
    return sum / zilupkt;  // non-negative, so integer division truncates
}

ReliefRun::ReliefRun(Job& job_, UiPort& ui_, GcodeLines& out_)
    : job(job_), ui(ui_), out(out_), p(job_.params), coords(job_.params) {
    BrightnessStats probe = job.relief.stats;
    for (int j = 0; j < 256; ++j) {
        DepthLevel& level = levels_[j];
        level.procgleb = depth_fraction(j, p, probe);
        level.z = depth_z(level.procgleb, p);
        level.warn = std::fabs(level.z) > 1000;
    }
    const int w = job.picture.obraz.width();
    column_mm_.resize(static_cast<std::size_t>(w > 0 ? w : 0));
    for (int x = 0; x < w; ++x) column_mm_[x] = pixel_mm(x, p.coile);
    set_pass(1, 1);
}

void ReliefRun::warn_depth(float z) {
    ui.bl("Z>1000 =" + format_general(z, job.relief.stats.separator));
}

void ReliefRun::set_pass(std::int32_t kolprzeb, std::int32_t ilprzeb) {
    for (int j = 0; j < 256; ++j)
        pass_z_[j] = static_cast<float>(static_cast<long double>(levels_[j].z) / ilprzeb * kolprzeb);
}

void ReliefRun::cancelled() {
    throw Error("Cancelled: no file was written");
}

namespace {

// The move line; a template so that the 3D point step gets its own copy inlined.
template <bool czy_25d>
inline void move_line(ReliefRun& run, const pkt_cnc& pt, double ox, double oy, double oz) {
    GcodeLines& out = run.out;
    out.start(false);
    pkt_cnc& pcg = run.job.geometry.pcg;
    const float x = pt.p1.x, y = pt.p1.y, z = pt.p1.z;
    if (differs(ox, x)) {
        out.put('X');
        run.coords.append(out, x);
    }
    if (differs(oy, y)) {
        if (out.text_length() != 0) out.put(' ');
        out.put('Y');
        run.coords.append(out, y);
    }
    if (differs(oz, z)) {
        if (out.text_length() != 0) out.put(' ');
        if constexpr (!czy_25d) {
            out.put('Z');
            run.coords.append(out, z);
        } else if (z < 0) {
            out.append(run.p.zd_pod);
            pcg.typ = 1;
        } else {
            out.append(run.p.zd_nad);
            pcg.typ = 0;
        }
    }
    if (run.p.czyuwzglgl == 1) {
        const std::int32_t f = oddprakt(run.p, run.job.relief.stats);
        if (f != run.job.relief.ost_f) {
            char word[16] = {' ', 'F'};
            const auto r = std::to_chars(word + 2, word + sizeof word, f);
            out.append(std::string_view(word, static_cast<std::size_t>(r.ptr - word)));
        }
        run.job.relief.ost_f = f;
    }
    const bool empty = out.text_length() == 0;
    out.finish();
    if (!empty) {
        pcg.p1 = pt.p1;
        run.append();
    }
}

}  // namespace

void wyslxyz(ReliefRun& run, const pkt_cnc& pt, double ox, double oy, double oz, bool czy_25d) {
    if (czy_25d)
        move_line<true>(run, pt, ox, oy, oz);
    else
        move_line<false>(run, pt, ox, oy, oz);
}

// Flattened: the move line, the coordinate texts and the toolpath append are inlined here.
[[gnu::flatten]] void wypracujpkt(ReliefRun& run, std::int32_t xpkt, std::int32_t ypkt,
                                  std::int32_t coilepix1, double& oststx1, double& ostx1, double& osty1,
                                  double& ostz1, blxyz& xyz1) {
    const std::int32_t j =
        oddajsrjasn(run.job.relief.tabl_punktow, xpkt, ypkt, coilepix1, run.p.rodz_usredn_y, run.ui);
    xyz1 = run.point(j, xpkt, ypkt);
    xyz1.z = run.pass_z(j);
    pkt_cnc& pcg = run.job.geometry.pcg;
    if (differs(xyz1.y, osty1)) {
        run.coord_line('Y', xyz1.y);
        pcg.p1.y = xyz1.y;
        run.append();
        osty1 = xyz1.y;
    }
    if (differs(xyz1.z, ostz1)) {
        if (!differs(oststx1, ostx1)) {
            run.coord_line('X', static_cast<float>(oststx1));
            pcg.p1.x = static_cast<float>(oststx1);
            run.append();
        }
        pcg.p1 = xyz1;
        move_line<false>(run, pcg, ostx1, osty1, ostz1);
    }
    oststx1 = xyz1.x;
    ostz1 = xyz1.z;
    osty1 = xyz1.y;
    ostx1 = xyz1.x;
    run.events();
}

}  // namespace velkaro
