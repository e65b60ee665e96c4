// Edge extraction: threshold at brightness 127, edge marks, the edge picture, then tracing.
#include "core/paths/edges.h"

#include <string>
#include <utility>

#include "core/model/event_pump.h"
#include "core/paths/tracing.h"
#include "core/picture/bmp.h"
#include "core/relief/brightness.h"
#include "core/text/error.h"

namespace velkaro {

namespace {

// Only equality with kEdge is tested later; kNoEdge just makes test1_red.bmp show the non-edge
// pixels in a second colour.
constexpr std::uint32_t kEdge = rgb(255, 0, 0);
constexpr std::uint32_t kNoEdge = rgb(0, 0, 255);

// Gauge and events around one pass over the rows of the picture.
template <typename Row>
void each_row(int height, UiPort& ui, EventPump& pump, Row row) {
    // With a height of 0 the maximum is -1 and no row runs; otherwise the gauge ends on the last
    // row and the pump is called once after every row.
    ui.gauge_max(height - 1);
    ui.gauge_pos(0);
    for (int y = 0; y < height; ++y) {
        row(y);
        ui.gauge_pos(y);
        pump.now();
    }
}

}  // namespace

// Reads all eight neighbours without a bounds test, so krawedzie calls it only for interior
// pixels, its border test short-circuiting first.
bool czy_sasiad_kolor(const Bitmap& imgtmp, int x, int y, std::uint32_t colr) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dy != 0) && imgtmp.pixel(x + dx, y + dy) == colr) return true;
    return false;
}

std::filesystem::path katalog_tmp(const Folders& folders) {
    return std::filesystem::path(folders.katgl) / "tmp";
}

void krawedzie(Job& job, UiPort& ui, TracePlacement placement) {
    Bitmap& obraz = job.picture.obraz;
    const int w = obraz.width(), h = obraz.height();
    const std::filesystem::path tmp = katalog_tmp(job.folders);
    std::error_code ec;
    std::filesystem::create_directories(tmp, ec);
    if (ec) throw Error("Cannot create folder " + tmp.string() + ": " + ec.message());
    EventPump pump(ui, 1);

    // Starts white, so only pixels darker than brightness 127 are written: 126 turns black, 127
    // stays white.
    Bitmap a(w, h, kWhite);
    std::int64_t black = 0;
    each_row(h, ui, pump, [&](int y) {
        for (int x = 0; x < w; ++x) {
            if (oddjasn(obraz.pixel(x, y)) >= 127) continue;
            a.set_pixel(x, y, kBlack);
            ++black;
        }
    });
    write_bmp(a, tmp / "test_bw.bmp");

    Bitmap b(w, h, kWhite);
    each_row(h, ui, pump, [&](int y) {
        for (int x = 0; x < w; ++x) {
            bool edge = false;
            if (a.pixel(x, y) == kBlack) {
                // A black pixel on the picture's border is always an edge, as if white lay outside
                // it.
                const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                edge = border || czy_sasiad_kolor(a, x, y, kWhite);
            }
            b.set_pixel(x, y, edge ? kEdge : kNoEdge);
        }
    });
    write_bmp(b, tmp / "test1_red.bmp");

    // The edge picture is built in A, which is free now, so a cancel leaves the picture whole.
    each_row(h, ui, pump, [&](int y) {
        for (int x = 0; x < w; ++x) a.set_pixel(x, y, b.pixel(x, y) == kEdge ? kBlack : kWhite);
    });
    // The swap puts the edge picture into the job and drops the old picture along with A.
    std::swap(obraz, a);
    write_bmp(obraz, tmp / "test3_end.bmp");

    ui.e_opis("Contours " + std::to_string(w) + " x " + std::to_string(h) + " BG=" + std::to_string(black));
    ui.beep();
    // The per-pixel table is refilled from the new edge picture first, because the tracing reads
    // the edge pixels from that table, not from the picture.
    wypelnij_tablpkt_obrazkiem(job, ui);
    obraz_kraw_2_plt(job, ui, placement);
}

}  // namespace velkaro
