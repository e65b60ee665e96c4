// View-size arithmetic in extended precision, rounding to the nearest with halves to even.
#include "core/picture/zoom.h"

#include <algorithm>
#include <cmath>

#include "core/text/number_format.h"

namespace velkaro {

namespace {

// Truncates toward zero into 1..kNajwiekszyWidok: 0.4 gives 1, 12.7 gives 12, and 250000 gives
// 100000.
std::int32_t bok(long double v) {
    if (!(v >= 1)) return 1;  // also catches a NaN
    return static_cast<std::int32_t>(std::min<long double>(v, kNajwiekszyWidok));
}

// nearbyint follows the current rounding mode, which by default rounds to nearest with halves to
// even: 2.5 gives 2, 3.5 gives 4.
long double nearest(long double v) {
    return std::nearbyint(v);
}

std::string rozmiar_tekst(const char* prefix, RozmiarWidoku r) {
    return prefix + std::to_string(r.w) + " x " + std::to_string(r.h);
}

}  // namespace

RozmiarWidoku powieksz(RozmiarWidoku r) {
    // Width 5 grows by Nearest(2.5) = 2 to 7; width 7 grows by Nearest(3.5) = 4 to 11.
    return {bok(r.w + nearest(r.w * 0.5L)), bok(r.h + nearest(r.h * 0.5L))};
}

RozmiarWidoku pomniejsz(RozmiarWidoku r) {
    // Width 3 shrinks by Nearest(1.5) = 2 to 1; width 1 loses Nearest(0.5) = 0 and stays at 1.
    return {bok(r.w - nearest(r.w * 0.5L)), bok(r.h - nearest(r.h * 0.5L))};
}

RozmiarWidoku kolko(RozmiarWidoku r, int delta, bool tylko_shift) {
    const long double b = tylko_shift ? 0.01L : 0.1L;
    const long double w = r.w, h = r.h;
    // Any delta not above zero shrinks, 0 included. At 1 % a side of 50 or less never moves: 40 +
    // 0.4 rounds back to 40.
    if (delta > 0) return {bok(nearest(w + w * b)), bok(nearest(h + h * b))};
    return {bok(nearest(w - w * b)), bok(nearest(h - h * b))};
}

RozmiarWidoku klawisz(RozmiarWidoku r, bool plus) {
    const long double d = plus ? 10 : -10;
    return {bok(r.w + d), bok(r.h + d)};
}

Dopasowanie maxymalizuj(std::int32_t mx, std::int32_t my, std::int32_t bx, std::int32_t by) {
    Dopasowanie d;
    const long double w = bx, h = by;
    // A landscape picture keeps its height at my and widens by the same share, truncated: 400 ×
    // 200 with my 300 gives 400 + 200 = 600 × 300.
    if (bx > by)
        d.rozmiar = {bok(w + std::trunc((my - h) / h * w)), bok(my)};
    else
        d.rozmiar = {bok(mx), bok(h + std::trunc((mx - w) / w * h))};
    // Only one status is written: smaller-than-window is checked first, and a larger portrait or
    // square picture gets none.
    if (bx < mx && by < my)
        d.statusy.push_back("Obraz jest mniejszy od okna");
    else if (bx > by)
        d.statusy.push_back("Obraz jest > od okna");
    return d;
}

Dopasowanie obloknowysw(std::int32_t mx, std::int32_t my, std::int32_t bx, std::int32_t by, char separator) {
    Dopasowanie d;
    auto& s = d.statusy;
    const long double lmx = mx, lmy = my, lbx = bx, lby = by;
    long double ox = 0, oy = 0;
    // When both sides are smaller, both grow by the same number of pixels, the smaller gap, so
    // proportions are not kept: window 800 × 600 and picture 300 × 200 give 700 × 600.
    if (bx < mx && by < my) {
        s.push_back("obraz mniejszy od okna");
        if (lmx - lbx < lmy - lby) {
            ox = lmx;
            oy = lmx - lbx + lby;
        } else {
            ox = lmy - lby + lbx;
            oy = lmy;
        }
    } else if (bx > mx && by > my) {
        // When both sides are larger, both shrink by the amount the longer side exceeds the
        // window: picture 1000 × 900 in 800 × 600 gives 800 × 700, which is taller than the
        // window.
        s.push_back("obraz nie jest mniejszy od okna");
        s.push_back("obraz jest większy od okna");
        if (bx > by) {
            ox = lmx;
            oy = lby - (lbx - lmx);
            s.push_back("x obrazu jest > od y obrazu");
        } else {
            ox = lbx - (lby - lmy);
            oy = lmy;
            s.push_back("y obrazu jest > od x obrazu");
        }
    } else {
        // Every other case, one side larger or a side equal to the window's, scales proportionally
        // with truncation: picture 1000 × 500 in 800 × 600 gives 800 × 400.
        s.push_back("obraz nie jest mniejszy od okna");
        s.push_back("Jeden z wym obrazu jest >");
        if (bx > mx) {
            ox = lmx;
            oy = lby - std::trunc(lby * ((lbx - lmx) / lbx));
            s.push_back("x obrazu jest > od y obrazu");
        } else {
            const double r = static_cast<double>((lby - lmy) / lby);
            ox = lbx - std::trunc(lbx * r);
            oy = lmy;
            s.push_back("y obrazu jest > od x obrazu r=" + format_general(r, separator) +
                        " yobr=" + std::to_string(by) + " y okna=" + std::to_string(my));
            s.push_back("x obrazu " + std::to_string(bx) + " x po zmn=" + std::to_string(bok(ox)));
        }
    }
    d.rozmiar = {bok(ox), bok(oy)};
    return d;
}

PikselObrazu piksel_pod_myszka(std::int32_t x, std::int32_t y, RozmiarWidoku widok, std::int32_t bx,
                               std::int32_t by) {
    // Scales in 64 bits so at × pixels cannot overflow; a zero or negative view size returns the
    // click unchanged.
    const auto map = [](std::int64_t at, std::int64_t size, std::int64_t pixels) {
        if (size <= 0) return static_cast<std::int32_t>(at);
        const std::int64_t p = at * pixels;
        std::int64_t q = p / size;
        // Division truncates toward zero, so a negative product with a remainder steps down one: x
        // -1 on a 200-wide view of 100 pixels gives -1, not 0.
        if (p % size != 0 && p < 0) --q;  // floor, also left of the control
        return static_cast<std::int32_t>(q);
    };
    return {map(x, widok.w, bx), map(y, widok.h, by)};
}

RozmiarWidoku rozmiar_widoku(const PictureState& picture) {
    return {picture.view_width, picture.view_height};
}

namespace {

void ustaw(Job& job, RozmiarWidoku r) {
    job.picture.view_width = r.w;
    job.picture.view_height = r.h;
}

}  // namespace

void skala11(Job& job, UiPort& ui) {
    const RozmiarWidoku r{job.picture.obraz.width(), job.picture.obraz.height()};
    ustaw(job, r);
    ui.e_opis(rozmiar_tekst("1:1 ", r));
}

void zmien_o_polowe(Job& job, UiPort& ui, bool powiekszenie) {
    const RozmiarWidoku teraz = rozmiar_widoku(job.picture);
    const RozmiarWidoku r = powiekszenie ? powieksz(teraz) : pomniejsz(teraz);
    ustaw(job, r);
    ui.e_opis(rozmiar_tekst(powiekszenie ? "+ " : "- ", r));
}

void maxymalizuj(Job& job, UiPort& ui) {
    const PictureState& p = job.picture;
    const Dopasowanie d = maxymalizuj(p.maxxscrl, p.maxyscrl, p.obraz.width(), p.obraz.height());
    // Every status text goes to kom in order.
    for (const std::string& s : d.statusy) ui.kom(s);
    ustaw(job, d.rozmiar);
    ui.e_opis(rozmiar_tekst("MAX ", d.rozmiar));
}

void optymalizuj(Job& job, UiPort& ui) {
    const PictureState& p = job.picture;
    const Dopasowanie d = obloknowysw(p.maxxscrl, p.maxyscrl, p.obraz.width(), p.obraz.height(),
                                      job.regional.decimal_separator);
    for (const std::string& s : d.statusy) ui.kom(s);
    ustaw(job, d.rozmiar);
    ui.e_opis(rozmiar_tekst("OPT ", d.rozmiar));
}

}  // namespace velkaro
