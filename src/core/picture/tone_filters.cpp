// Tone filters on the working picture: grey, negative, black and white, sharpening, lone pixels.
#include "core/picture/tone_filters.h"

#include <string>

#include "core/model/event_pump.h"
#include "core/picture/colour.h"
#include "core/picture/deep_edits.h"
#include "core/picture/draw.h"
#include "core/picture/undo_on_cancel.h"

namespace velkaro {
namespace {

// Multiplying by 0x010101 copies b into each of the three low bytes; for example, b = 200 gives
// red, green and blue all 200. This holds only for b within 0..255.
std::uint32_t grey(std::int32_t b) {
    return static_cast<std::uint32_t>(b) * 0x010101u;
}

// Uses the displayed size kept in the job, not the bitmap's own width and height.
std::string displayed_size(const Job& job) {
    return std::to_string(job.picture.view_width) + " x " + std::to_string(job.picture.view_height);
}

/// The frame the per-pixel filters share: every pixel row by row from the top, each replaced by
/// `change` of its old value; the gauge after each row, and pending events too when `events`.
/// A cancel leaves the picture as it was.
template <typename Change>
void per_pixel(Bitmap& picture, UiPort& ui, bool events, Change change) {
    const int w = picture.width(), h = picture.height();
    // The maximum is h - 1 so that the last row, y = h - 1, fills the gauge.
    ui.gauge_max(h - 1);
    ui.gauge_pos(0);
    undo_on_cancel(picture, [&] {
        for (int y = 0; y < h; ++y) {
            std::uint32_t* row = picture.pixels().data() + static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x) row[x] = change(row[x]);
            ui.gauge_pos(y);
            // With `events` false, check_cancel is never called, so the filter cannot be stopped
            // and its undo copy is only spent.
            if (events) check_cancel(ui);
        }
    });
}

}  // namespace

void zamien_na_szary(Job& job, UiPort& ui) {
    if (job.picture.obraz.empty()) return;
    per_pixel(job.picture.obraz, ui, false, [](std::uint32_t c) { return grey(oddjasn(c)); });
    grey_deep(job);
    ui.e_opis("Color->Gray " + displayed_size(job));
}

void negacja(Job& job, UiPort& ui) {
    Bitmap& picture = job.picture.obraz;
    if (picture.empty()) return;
    ui.gauge_max(picture.height() - 1);
    ui.gauge_pos(0);
    // Runs outside per_pixel: there is no undo copy and no cancel, and the gauge stays at 0.
    invert_rect(picture, 0, 0, picture.width(), picture.height());
    negate_deep(job);
    ui.e_opis("Inversion " + displayed_size(job));
}

void szary2bw(Job& job, UiPort& ui, std::uint8_t gran_kol_czarny) {
    if (job.picture.obraz.empty()) return;
    // For example, a threshold of 255 becomes 127, so brightness 100 turns black and 200 turns
    // white.
    const std::int32_t t = gran_kol_czarny == 255 ? 127 : gran_kol_czarny;
    per_pixel(job.picture.obraz, ui, true, [t](std::uint32_t c) { return oddjasn(c) < t ? kBlack : kWhite; });
    drop_deep(job, ui);
    ui.e_opis("Color->BW " + displayed_size(job));
}

void wyostrz(Job& job, UiPort& ui) {
    // For example, brightness 130 becomes grey 135 and 100 becomes grey 95. Brightness 3 or 252
    // keeps its original colour, even a non-grey one.
    per_pixel(job.picture.obraz, ui, true, [](std::uint32_t c) {
        const std::int32_t b = oddjasn(c);
        if (b >= 127 && b <= 249) return grey(b + 5);
        if (b >= 6 && b <= 126) return grey(b - 5);
        return c;
    });
    drop_deep(job, ui);
    ui.e_opis("Color->BW " + displayed_size(job));
}

bool czy_samotny_niebialy(const Bitmap& imgtmp, int x, int y) {
    static constexpr int dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr int dy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    int white = 0;
    for (int i = 0; i < 8; ++i)
        if (imgtmp.pixel(x + dx[i], y + dy[i]) == kWhite) ++white;
    return white == 8;
}

void usun_sam_pix(Job& job, UiPort& ui) {
    Bitmap& picture = job.picture.obraz;
    if (picture.empty()) return;
    undo_on_cancel(picture, [&] {
        // Bounds come from maxx and maxy, not from the bitmap. Pixels are whitened in place, so a
        // pixel cleared earlier already counts as a white neighbour for the pixels checked after
        // it.
        for (int y = 0; y < job.picture.maxy; ++y) {
            for (int x = 0; x < job.picture.maxx; ++x) {
                if (picture.pixel(x, y) != kWhite && czy_samotny_niebialy(picture, x, y))
                    picture.set_pixel(x, y, kWhite);
                check_cancel(ui);
            }
            ui.gauge_pos(y);
            check_cancel(ui);
        }
    });
    // Run after the edit so the stored 16-bit samples no longer stand for pixels that have
    // changed.
    drop_deep(job, ui);
}

}  // namespace velkaro
