// Contour tracing: chain starts in row order, chain following by preferred direction.
#include "core/paths/tracing.h"

#include <bit>

#include "core/model/bitmap.h"
#include "core/model/toolpath_ops.h"
#include "core/relief/brightness.h"

namespace velkaro {

namespace {

constexpr std::uint32_t kRed = rgb(255, 0, 0);
constexpr std::uint32_t kBlue = rgb(0, 0, 255);

// Z of a traced point by its kind: lift (1) and travel (3) at 0, cutting (2) at -1.
constexpr float kZLift = 0.0f;
constexpr float kZCut = -1.0f;

// Column and row steps of the directions 1..8, clockwise from the right.
constexpr int kDx[9] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDy[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};

// Right, down, left, up before the diagonals down-right, down-left, up-left, up-right.
constexpr char kPreference[] = "13572468";

// Bit k - 1 set for every available neighbour in direction k.
unsigned available_neighbours(TraceRun& run, const piksel& p) {
    unsigned mask = 0;
    for (int kier = 1; kier <= 8; ++kier)
        if (sprawdzpkt(run, piksel{p.x + kDx[kier], p.y + kDy[kier], 0})) mask |= 1u << (kier - 1);
    return mask;
}

int preferred_direction(unsigned mask) {
    for (const char* d = kPreference; *d != '\0'; ++d)
        if ((mask & (1u << (*d - '1'))) != 0) return *d - '0';
    return 0;
}

}  // namespace

TraceRun::TraceRun(Job& j, UiPort& u, TracePlacement place)
    : job(j),
      ui(u),
      pump(u, j.relief.tabl_punktow.width()),
      placement(place),
      width_(j.relief.tabl_punktow.width()) {
    const PixelTable& t = job.relief.tabl_punktow;
    free_.assign((static_cast<std::size_t>(t.width()) * t.height() + 63) / 64, 0);
    std::size_t i = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x, ++i) {
            const pktobr& cell = t.at(x, y);
            if (cell.kolor == 0 && cell.kolejnosc == -1) free_[i >> 6] |= std::uint64_t{1} << (i & 63);
        }
}

std::int64_t TraceRun::first_available() {
    while (first_word_ < free_.size() && free_[first_word_] == 0) ++first_word_;
    if (first_word_ == free_.size()) return -1;
    return static_cast<std::int64_t>(first_word_ * 64 + std::countr_zero(free_[first_word_]));
}

bool sprawdzpkt(TraceRun& run, const piksel& ppp) {
    const PixelTable& t = run.job.relief.tabl_punktow;
    // Events are let through once per picture width of appended points (dod_kol_pkt), not here.
    if (ppp.x < 0 || ppp.y < 0 || ppp.x >= t.width() || ppp.y >= t.height()) return false;
    return run.available(ppp.x, ppp.y);
}

void dod_kol_pkt(TraceRun& run, const piksel& kolpkt1) {
    const double coile = run.job.params.coile;
    Geometry& g = run.job.geometry;
    pkt_cnc p;
    const bool cut = kolpkt1.stan == kTypFeed;
    if (run.placement == TracePlacement::as_relief) {
        // Where the relief and the clearing of the same picture put the pixel, so the paths line
        // up; the tool travels between chains at the safe height, not dragging over the stock.
        p.p1.x = pixel_mm(kolpkt1.x, coile);
        p.p1.y = pixel_mm(run.job.relief.tabl_punktow.height() - 1 - kolpkt1.y, coile);
        p.p1.z = cut ? kZCut : static_cast<float>(run.job.params.z_wysnad);
    } else {
        p.p1.x = static_cast<float>(static_cast<long double>(kolpkt1.x) * coile);
        p.p1.y = static_cast<float>(static_cast<long double>(kolpkt1.y) * coile);
        p.p1.z = cut ? kZCut : kZLift;
    }
    p.typ = kolpkt1.stan;
    p.f = 0;
    dodaj_do_tabl_cnc(g, p);
    if (run.job.params.czy_pok_post_pracy) run.job.picture.obraz.set_pixel(kolpkt1.x, kolpkt1.y, kRed);
    run.pump.tick();
    if (cut) {
        run.job.relief.tabl_punktow.at(kolpkt1.x, kolpkt1.y).kolejnosc =
            static_cast<std::int32_t>(g.tabl_cnc.size());
        run.visit(kolpkt1.x, kolpkt1.y);
    }
}

void dod_kol_pkt_k(TraceRun& run, piksel& kolpkt_tmp, int kier) {
    kolpkt_tmp.x += kDx[kier];
    kolpkt_tmp.y += kDy[kier];
    dod_kol_pkt(run, kolpkt_tmp);
}

std::string sprdookola(TraceRun& run, const piksel& kolpkt_tmp) {
    const unsigned mask = available_neighbours(run, kolpkt_tmp);
    std::string digits;
    for (int kier = 1; kier <= 8; ++kier)
        if ((mask & (1u << (kier - 1))) != 0) digits += static_cast<char>('0' + kier);
    return digits;
}

void generuj_linie_plt(TraceRun& run, piksel& ppp) {
    piksel t = ppp;
    while (sprawdzpkt(run, t)) {
        t.stan = kTypFeed;
        dod_kol_pkt(run, t);
        // The digits of sprdookola, kept as a bit mask on this hot path.
        for (unsigned s = available_neighbours(run, t); s != 0; s = available_neighbours(run, t))
            dod_kol_pkt_k(run, t, preferred_direction(s));
        t.stan = kTypRapid;
        ppp = t;
    }
    ppp = t;
}

piksel znajdz_pocz(TraceRun& run) {
    const std::int64_t i = run.first_available();
    if (i < 0) return piksel{-1, -1, 0};
    const int w = run.job.relief.tabl_punktow.width();
    const piksel p{static_cast<std::int32_t>(i % w), static_cast<std::int32_t>(i / w), 2};
    run.job.picture.obraz.set_pixel(p.x, p.y, kBlue);
    run.pump.tick();
    return p;
}

piksel znajdz_pocz_czarny(TraceRun& run) {
    Geometry& g = run.job.geometry;
    g.tabl_cnc.clear();
    g.program = {};
    g.tabl_cnc_tmp.clear();
    ++g.rev.tabl_cnc;
    ++g.rev.tabl_punktow;  // the walk numbers the pixels it visits
    const Bitmap& obraz = run.job.picture.obraz;
    const std::vector<std::uint32_t>& px = obraz.pixels();
    piksel first{-1, -1, 0};
    std::size_t i = 0;
    for (int y = 0; y < obraz.height(); ++y) {
        for (int x = 0; x < obraz.width(); ++x, ++i) {
            if (px[i] != kBlack) continue;
            g.tabl_cnc_tmp.push_back(
                pkt_cnc{{static_cast<float>(x), static_cast<float>(y), -1}, kTypFeed, 0});
            if (first.stan == 0) first = piksel{x, y, kTypRapid};
        }
        run.ui.gauge_pos(y);
        run.pump.now();
    }
    return first;
}

void obraz_kraw_2_plt(Job& job, UiPort& ui, TracePlacement placement) {
    TraceRun run(job, ui, placement);
    piksel p = znajdz_pocz_czarny(run);
    if (p.stan != kTypRapid) {
        ui.beep();
        return;
    }
    ui.gauge_max(static_cast<int>(job.geometry.tabl_cnc_tmp.size()));
    ui.gauge_pos(0);
    p = znajdz_pocz(run);
    if (p.stan == kTypFeed) {
        p.stan = kTypRapid;
        dod_kol_pkt(run, p);
    }
    for (std::int64_t lines = 0;; ++lines) {
        p = znajdz_pocz(run);
        if (p.stan != kTypFeed) {
            ui.beep();
            ui.e_opis("Finish. " + std::to_string(lines) + " lines");
            return;
        }
        p.stan = kTypJump;
        dod_kol_pkt(run, p);
        generuj_linie_plt(run, p);
        p.stan = kTypRapid;
        dod_kol_pkt(run, p);
        ui.e_opis(std::to_string(lines + 1) + " lines");
        ui.gauge_pos(static_cast<int>(job.geometry.tabl_cnc.size()));
    }
}

}  // namespace velkaro
