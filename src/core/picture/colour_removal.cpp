// Whitening pixels by colour: greys, everything but greys, or the selected colour. Each visits
// the picture row by row with the gauge and pending events after every row.
#include "core/picture/colour_removal.h"

#include <cmath>
#include <limits>

#include "core/model/event_pump.h"
#include "core/picture/deep_edits.h"
#include "core/picture/undo_on_cancel.h"

namespace velkaro {
namespace {

bool is_grey(std::uint32_t c) {
    const std::uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return r == g && g == b;
}

template <typename Whiten>
void whiten_where(Job& job, UiPort& ui, Whiten whiten) {
    Bitmap& picture = job.picture.obraz;
    if (picture.empty()) return;
    const int w = picture.width(), h = picture.height();
    ui.gauge_max(h - 1);
    ui.gauge_pos(0);
    undo_on_cancel(picture, [&] {
        for (int y = 0; y < h; ++y) {
            std::uint32_t* row = picture.pixels().data() + static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x)
                if (whiten(row[x])) row[x] = kWhite;
            ui.gauge_pos(y);
            check_cancel(ui);
        }
    });
    drop_deep(job, ui);
}

/// 255 / component in extended precision; a component of 0 gives infinity.
struct Quotients {
    long double q[3];
    explicit Quotients(std::uint32_t c) {
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t v = (c >> (8 * i)) & 0xFF;
            q[i] = v == 0 ? std::numeric_limits<long double>::infinity() : 255.0L / v;
        }
    }
};

/// The mode-2 test against quotients `a` of the selected colour formed once.
bool same_kind(const Quotients& a, std::uint32_t wybrany, std::uint32_t kolor) {
    if (kolor == wybrany) return true;
    const Quotients b(kolor);
    // An infinite quotient gives an infinite or undefined difference, never below 0.4.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.q[i] - b.q[i]) < 0.4L)) return false;
    return true;
}

}  // namespace

bool ten_sam_kolor_w_innej_jasnosci(std::uint32_t wybrany, std::uint32_t kolor) {
    return same_kind(Quotients(wybrany), wybrany, kolor);
}

void usun_szary(Job& job, UiPort& ui) {
    whiten_where(job, ui, [](std::uint32_t c) { return is_grey(c); });
}

void usun_oprocz_szary(Job& job, UiPort& ui) {
    whiten_where(job, ui, [](std::uint32_t c) { return !is_grey(c); });
}

void usun_wybrany_kolor(Job& job, UiPort& ui, std::uint8_t tryb) {
    const std::uint32_t wybrany = job.picture.wybrkolor;
    const Quotients selected(wybrany);
    whiten_where(job, ui, [&](std::uint32_t c) {
        if (tryb == 1) return c == wybrany;
        return tryb == 2 && same_kind(selected, wybrany, c);
    });
}

}  // namespace velkaro
