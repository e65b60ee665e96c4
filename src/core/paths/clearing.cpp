// Black-area clearing: cutter radius, circle samples, the scan over all cutter positions.
#include "core/paths/clearing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/event_pump.h"
#include "core/model/toolpath_ops.h"
#include "core/picture/draw.h"
#include "core/relief/brightness.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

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

constexpr std::uint32_t kRed = rgb(255, 0, 0);

// The red discs of one row's accepted centres. Every disc has the same row spans, so a run of
// neighbouring centres is painted as one span per disc row: exactly the union of its discs.
class DiscRows {
  public:
    explicit DiscRows(std::int32_t r) {
        // One row of the disc of the centre (r, r) at a time: memory stays linear in r.
        Bitmap row(2 * r + 1, 1);
        std::vector<std::uint32_t>& px = row.pixels();
        for (int j = 0; j <= 2 * r; ++j) {
            std::fill(px.begin(), px.end(), kWhite);
            fill_ellipse(row, 0, -j, 2 * r, 2 * r - j, kRed);
            const auto from = std::find(px.begin(), px.end(), kRed);
            if (from == px.end()) continue;
            const auto to = std::find(from, px.end(), kWhite);
            spans_.push_back(
                {j - r, static_cast<int>(from - px.begin()) - r, static_cast<int>(to - px.begin()) - r});
        }
    }
    void add(int x) {
        if (!runs_.empty() && runs_.back().last == x - 1)
            runs_.back().last = x;
        else
            runs_.push_back({x, x});
    }
    void paint(Bitmap& picture, int y) {
        for (const Run& run : runs_)
            for (const Span& s : spans_)
                fill_rect(picture, run.first + s.from, y + s.dy, run.last + s.to, y + s.dy + 1, kRed);
        runs_.clear();
    }

  private:
    struct Span {
        int dy, from, to;  ///< row and columns [from, to) relative to the centre
    };
    struct Run {
        int first, last;  ///< accepted centres first..last of one row
    };
    std::vector<Span> spans_;
    std::vector<Run> runs_;
};

// The clearing's moves in millimetres, placed where the 3D relief places each pixel: every centre
// a cut at full depth; between centres that are not neighbours in a row a lift, a travel at the
// safe height and a plunge, so that no cut crosses what should stay; an approach from the safe
// height before the first centre and a lift after the last.
class ClearingMoves {
  public:
    ClearingMoves(Geometry& g, const JobParams& p, int maxy)
        : g_(g),
          coile_(p.coile),
          maxy_(maxy),
          z_cut_(static_cast<float>(p.z_maxgleb)),
          z_safe_(static_cast<float>(p.z_wysnad)) {}

    void cut(int x, int y) {
        const blxyz at{pixel_mm(x, coile_), pixel_mm(maxy_ - 1 - y, coile_), z_cut_};
        if (!started_) {
            add({at.x, at.y, z_safe_}, kTypRapid);
        } else if (y != last_y_ || x != last_x_ + 1) {
            add({last_.x, last_.y, z_safe_}, kTypRapid);
            add({at.x, at.y, z_safe_}, kTypRapid);
        }
        add(at, kTypFeed);
        started_ = true;
        last_x_ = x;
        last_y_ = y;
        last_ = at;
    }

    void finish() {
        if (started_) add({last_.x, last_.y, z_safe_}, kTypRapid);
    }

  private:
    void add(const blxyz& p, std::uint8_t typ) {
        g_.pcg.p1 = p;
        g_.pcg.typ = typ;
        dodaj_do_tabl_cnc(g_, g_.pcg);
    }

    Geometry& g_;
    double coile_;
    int maxy_;
    float z_cut_, z_safe_;
    bool started_ = false;
    int last_x_ = 0, last_y_ = 0;
    blxyz last_;
};

}  // namespace

std::int32_t promien_freza_w_pkt(double srfreza, double coile) {
    const long double q = static_cast<long double>(srfreza) / 2 / coile;
    if (std::isnan(q) || q < -0.5L)
        throw Error("The cutter diameter " + format_general(srfreza, '.') + " mm at " +
                    format_general(coile, '.') + " mm/1pxl gives no cutter radius in pixels");
    const long double r = std::nearbyint(q);
    return r > kLargestRadius ? kLargestRadius : static_cast<std::int32_t>(r);
}

CutterSamples::CutterSamples(std::int32_t r, const PixelTable& t) : r_(r), width_(t.width()) {
    dark_.resize(static_cast<std::size_t>(t.width()) * t.height());
    std::size_t i = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) dark_[i++] = t.at(x, y).jasnosc <= 127;

    struct Offset {
        int dx, dy;
    };
    std::vector<Offset> offsets;
    for (std::int32_t c = 1; c <= r; ++c) {
        const int step = angle_step(c);
        for (int a = 0; a <= 360; a += step) {
            const float theta = static_cast<float>(a * kPi / 180);
            const long double sx = c * std::sin(static_cast<long double>(theta));
            const long double sy = c * std::cos(static_cast<long double>(theta));
            if (near_half(sx) || near_half(sy))
                near_half_.push_back({sx, sy});
            else
                offsets.push_back({rounded(sx), rounded(sy)});
        }
    }
    const auto outer_first = [](const Offset& p, const Offset& q) {
        const int dp = p.dx * p.dx + p.dy * p.dy, dq = q.dx * q.dx + q.dy * q.dy;
        if (dp != dq) return dp > dq;
        return p.dx != q.dx ? p.dx < q.dx : p.dy < q.dy;
    };
    std::sort(offsets.begin(), offsets.end(), outer_first);
    const auto same = [](const Offset& p, const Offset& q) { return p.dx == q.dx && p.dy == q.dy; };
    offsets.erase(std::unique(offsets.begin(), offsets.end(), same), offsets.end());
    for (const Offset& o : offsets) offsets_.push_back(static_cast<std::ptrdiff_t>(o.dy) * width_ + o.dx);
}

bool CutterSamples::all_dark(int x, int y) const {
    const std::uint8_t* centre = dark_.data() + static_cast<std::ptrdiff_t>(y) * width_ + x;
    for (const std::ptrdiff_t o : offsets_)
        if (centre[o] == 0) return false;
    for (const NearHalf& o : near_half_) {
        const std::ptrdiff_t row = rounded(y + o.dy), col = rounded(x + o.dx);
        if (dark_[static_cast<std::size_t>(row * width_ + col)] == 0) return false;
    }
    return true;
}

bool czy_mozna_frez(const PixelTable& t, const piksel& odpkt, const CutterSamples& probki) {
    const pktobr& centre = t.at(odpkt.x, odpkt.y);
    if (centre.jasnosc >= 127 || centre.stan == 2) return false;
    return probki.all_dark(odpkt.x, odpkt.y);
}

piksel szukaj_miejsca_na_frez(Job& job, UiPort& ui) {
    const std::int32_t r = promien_freza_w_pkt(job.params.srfreza, job.params.coile);
    piksel wynik{-1, -1, 0};
    PixelTable& t = job.relief.tabl_punktow;
    const int maxx = t.width(), maxy = t.height();
    if (maxy - r - 1 < r) return wynik;
    const CutterSamples probki(r, t);
    DiscRows discs(r);
    ClearingMoves moves(job.geometry, job.params, maxy);
    EventPump pump(ui, 1);
    for (int y = r; y <= maxy - r - 1; ++y) {
        for (int x = r; x <= maxx - r - 1; ++x) {
            if (!czy_mozna_frez(t, piksel{x, y, 0}, probki)) continue;
            t.at(x, y).stan = 2;
            wynik = piksel{x, y, 2};
            discs.add(x);
            moves.cut(x, y);
        }
        discs.paint(job.picture.obraz, y);  // before the events, so every repaint shows each disc
        ui.gauge_pos(y);
        pump.now();
    }
    moves.finish();
    return wynik;
}

}  // namespace velkaro
