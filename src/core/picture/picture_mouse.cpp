// What a left click on the picture does: rub out, draw with the selected colour, or read a colour.
#include "core/picture/picture_mouse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/picture/colour.h"
#include "core/picture/deep_edits.h"
#include "core/picture/draw.h"
#include "core/text/number_format.h"

namespace velkaro {
namespace {

/// Wider than any picture; keeps the brush's box inside the integer range.
constexpr long double kMaxBrush = 1'000'000;

/// A quotient of two components in the general form cut to four characters; "INF" for a
/// division by 0 and "NAN" for 0 / 0.
std::string quotient_text(std::uint32_t a, std::uint32_t b, char separator) {
    if (b == 0) return a == 0 ? "NAN" : "INF";
    return format_general(static_cast<double>(static_cast<long double>(a) / b), separator).substr(0, 4);
}

std::string hex2(std::uint32_t v) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", v & 0xFF);
    return text;
}

}  // namespace

std::int32_t promien_pedzla(const JobParams& p) {
    const long double r = std::trunc(static_cast<long double>(p.srfreza) / p.coile / 2);
    if (std::isnan(r)) return 0;
    return static_cast<std::int32_t>(std::clamp(r, -kMaxBrush, kMaxBrush));
}

void maluj_pedzlem(Job& job, int x, int y, std::uint32_t colour) {
    if (job.params.czyuwzgl_frez == 1) {
        const std::int32_t r = promien_pedzla(job.params);
        fill_ellipse(job.picture.obraz, x - r, y - r, x + r, y + r, colour);
    } else {
        fill_rect(job.picture.obraz, x - 1, y - 1, x + 1, y + 1, colour);
    }
}

std::string opis_koloru(std::uint32_t c, char separator) {
    const std::uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return "Color=" + std::to_string(static_cast<std::int32_t>(c)) + " HEX=" + hex2(r) + hex2(g) + hex2(b) +
           "  R=" + std::to_string(r) + " G=" + std::to_string(g) + " B=" + std::to_string(b) +
           " Br.=" + std::to_string(oddjasn(c)) + " %=" + quotient_text(r, g, separator) + "  " +
           quotient_text(r, b, separator) + " " + quotient_text(g, b, separator);
}

void pobierz_kolor(Job& job, UiPort& ui, int x, int y) {
    const std::uint32_t c = job.picture.obraz.pixel(x, y);
    const std::int32_t jasn = oddjasn(c);
    job.picture.wybrkolor = c;
    job.picture.wybrjasn = jasn;
    ui.kom("Color=" + std::to_string(static_cast<std::int32_t>(c)) + " R=" + std::to_string(c & 0xFF) +
           " G=" + std::to_string((c >> 8) & 0xFF) + " B=" + std::to_string((c >> 16) & 0xFF) +
           " Bright=" + std::to_string(jasn));
    ui.e_opis(opis_koloru(c, job.regional.decimal_separator));
}

void klik_na_obrazku(Job& job, UiPort& ui, int x, int y) {
    switch (job.picture.fpkm) {
        case 0:
            maluj_pedzlem(job, x, y, kWhite);
            drop_deep(job, ui);
            break;
        case 1:
            maluj_pedzlem(job, x, y, job.picture.wybrkolor);
            drop_deep(job, ui);
            break;
        case 2:
            pobierz_kolor(job, ui, x, y);
            break;
        default:
            break;
    }
}

}  // namespace velkaro
