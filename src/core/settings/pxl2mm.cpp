// Parsing the millimetres-per-pixel field and the relief size it gives.
#include "core/settings/pxl2mm.h"

#include "core/model/own_text.h"
#include "core/settings/param_keys.h"
#include "core/text/number_format.h"

namespace velkaro {

Pxl2mmWynik rozmiar_rzezby(const Job& job) {
    const char sep = job.regional.decimal_separator;
    // Held as long double so that maxx * coile and maxy * coile are multiplied in extended
    // precision and rounded to double once, before formatting; check stays none.
    const long double coile = job.params.coile;
    Pxl2mmWynik w;
    w.rozmiar = true;
    w.x_mm = format_general(static_cast<double>(job.picture.maxx * coile), sep);
    w.y_mm = format_general(static_cast<double>(job.picture.maxy * coile), sep);
    return w;
}

Pxl2mmWynik pixel_size_typed(Job& job, UiPort& ui, std::string_view text) {
    double v = 0;
    if (!parse_decimal(text, job.regional.decimal_separator, v)) {
        ui.kom("Błąd (error) txt -> number in pxl2mm");
        Pxl2mmWynik w;
        w.check = Pxl2mmWynik::Check::not_a_number;
        return w;
    }
    // Checked before coile is written, so a refused value never reaches the job; !(v > 0) catches
    // 0 and negatives. With separator ',', "0,5" sets coile to 0.5, while "150" gives too_large.
    if (!(v > 0) || v > kCoileMax) {
        Pxl2mmWynik w;
        w.check = v > 0 ? Pxl2mmWynik::Check::too_large : Pxl2mmWynik::Check::not_positive;
        return w;
    }
    job.params.coile = v;
    Pxl2mmWynik w = rozmiar_rzezby(job);
    w.check = Pxl2mmWynik::Check::number;
    return w;
}

Pxl2mmWynik pixel_size_left(Job& job, UiPort& ui, std::string_view text) {
    double v = 0;
    if (!parse_decimal(text, job.regional.decimal_separator, v)) {
        ui.bl("Wpisz poprawnie liczbę");
        // An empty result, with rozmiar false and no tekst, so the window keeps its fields as they
        // are.
        return {};
    }
    if (!(v > 0) || v > kCoileMax) {
        ui.bl(v > 0 ? own_text(job.texts, "coile_too_large", "Liczba musi być nie większa niż 100")
                    : own_text(job.texts, "number_above_0", "Liczba musi być większa od 0"));
        // The sizes of the kept coile together with its text, so the field is rewritten with the
        // value still in force.
        Pxl2mmWynik w = rozmiar_rzezby(job);
        w.tekst = format_general(job.params.coile, job.regional.decimal_separator);
        return w;
    }
    job.params.coile = v;
    return rozmiar_rzezby(job);
}

}  // namespace velkaro
