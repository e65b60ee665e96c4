// Black-area clearing: cutter radius, circle samples, the scan over all cutter positions.
#include "core/paths/clearing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/error.h"
#include "core/paths/event_pump.h"
#include "core/picture/draw.h"
#include "core/preview/toolpath_ops.h"
#include "core/relief/number_format.h"

namespace velkaro {

namespace {

constexpr std::int32_t kLargestRadius = 1 << 30;
constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Degrees between the samples of the circle of radius i pixels.
int angle_step(std::int32_t i) {
    if (i <= 4) return 45;
    if (i <= 10) return 10;
    if (i <= 50) return 5;
    if (i <= 100) return 4;
    if (i <= 200) return 2;
    return 1;
}

// Whether rounding c + v can differ from c + round(v) for a whole c: v's fraction is so close to a
// half that the parity of c or the last bits of the sum decide.
bool near_half(long double v) {
    const long double frac = v - std::floor(v);
    return std::fabs(frac - 0.5L) < 0x1p-30L;
}

int rounded(long double v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

std::int32_t promien_freza_w_pkt(double srfreza, double coile) {
    const long double q = static_cast<long double>(srfreza) / 2 / coile;
    if (std::isnan(q) || q < -0.5L)
        throw Error("The cutter diameter " + format_general(srfreza, '.') + " mm at " +
                    format_general(coile, '.') + " mm/1pxl gives no cutter radius in pixels");
    const long double r = std::nearbyint(q);
    return r > kLargestRadius ? kLargestRadius : static_cast<std::int32_t>(r);
}

CutterSamples::CutterSamples(std::int32_t r) : r_(r) {
    for (std::int32_t i = 1; i <= r; ++i) {
        const int step = angle_step(i);
        for (int a = 0; a <= 360; a += step) {
            const float theta = static_cast<float>(a * kPi / 180);
            const long double sx = i * std::sin(static_cast<long double>(theta));
            const long double sy = i * std::cos(static_cast<long double>(theta));
            if (near_half(sx) || near_half(sy))
                near_half_.push_back({sx, sy});
            else
                offsets_.push_back({rounded(sx), rounded(sy)});
        }
    }
    const auto outer_first = [](const Offset& p, const Offset& q) {
        const int dp = p.dx * p.dx + p.dy * p.dy, dq = q.dx * q.dx + q.dy * q.dy;
        if (dp != dq) return dp > dq;
        return p.dx != q.dx ? p.dx < q.dx : p.dy < q.dy;
    };
    std::sort(offsets_.begin(), offsets_.end(), outer_first);
    const auto same = [](const Offset& p, const Offset& q) { return p.dx == q.dx && p.dy == q.dy; };
    offsets_.erase(std::unique(offsets_.begin(), offsets_.end(), same), offsets_.end());
}

bool CutterSamples::all_dark(const PixelTable& t, int x, int y) const {
    for (const Offset& o : offsets_)
        if (t.at(x + o.dx, y + o.dy).jasnosc > 127) return false;
    for (const NearHalf& o : near_half_)
        if (t.at(rounded(x + o.dx), rounded(y + o.dy)).jasnosc > 127) return false;
    return true;
}

bool czy_mozna_frez(const PixelTable& t, const piksel& odpkt, const CutterSamples& probki) {
    const pktobr& centre = t.at(odpkt.x, odpkt.y);
    if (centre.jasnosc >= 127 || centre.stan == 2) return false;
    return probki.all_dark(t, odpkt.x, odpkt.y);
}

piksel szukaj_miejsca_na_frez(Job& job, UiPort& ui) {
    const std::int32_t r = promien_freza_w_pkt(job.params.srfreza, job.params.coile);
    piksel wynik{-1, -1, 0};
    PixelTable& t = job.relief.tabl_punktow;
    const int maxx = t.width(), maxy = t.height();
    if (maxy - r - 1 < r) return wynik;
    const CutterSamples probki(r);
    Geometry& g = job.geometry;
    const float z = static_cast<float>(job.params.z_maxgleb);
    EventPump pump(ui, 1);
    for (int y = r; y <= maxy - r - 1; ++y) {
        for (int x = r; x <= maxx - r - 1; ++x) {
            if (!czy_mozna_frez(t, piksel{x, y, 0}, probki)) continue;
            t.at(x, y).stan = 2;
            wynik = piksel{x, y, 2};
            fill_ellipse(job.picture.obraz, x - r, y - r, x + r, y + r, rgb(255, 0, 0));
            g.pcg.p1 = blxyz{static_cast<float>(x), static_cast<float>(y), z};
            g.pcg.typ = 2;
            dodaj_do_tabl_cnc(g, g.pcg);
        }
        ui.gauge_pos(y);
        pump.now();
    }
    return wynik;
}

}  // namespace velkaro
