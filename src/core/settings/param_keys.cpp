// One table of every stored parameter with its key, value form and allowed range.
#include "core/settings/param_keys.h"

#include <array>
#include <climits>
#include <variant>

#include "core/text/ascii.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

// How a key's stored text is read and written. Each form pairs with one Pole alternative that
// ustaw_parametr and tekst_parametru get for it, so a table entry pointing at a field of another
// type would make std::get throw.
enum class Forma { calkowita, rzeczywista, tekst, t_lub_n, jeden_zero, kod_znaku };

using Pole = std::variant<std::int32_t JobParams::*, double JobParams::*, std::string JobParams::*,
                          bool JobParams::*, char JobParams::*>;

struct Klucz {
    std::string_view nazwa;
    Forma forma;
    Pole pole;
    std::int32_t min = INT32_MIN;  ///< allowed range of an integer; outside it the default is used
    std::int32_t max = INT32_MAX;
    bool dodatnia = false;  ///< a real that must be greater than 0; otherwise the default is used
    double najwiekszy = 0;  ///< when above 0, the largest such real; a greater one gets the default
};

using P = JobParams;
// Integer keys without bounds take the whole int32 range and so are never refused; coile is the
// only entry that sets dodatnia and najwiekszy.
const std::array<Klucz, 30> kKlucze = {{
    {"pr_pracy", Forma::calkowita, &P::predkpracy},
    {"sr_freza", Forma::rzeczywista, &P::srfreza},
    {"max_glebz", Forma::rzeczywista, &P::z_maxgleb},
    {"min_glebz", Forma::rzeczywista, &P::z_mingleb},
    {"sep_char_cloud", Forma::kod_znaku, &P::znrozdzhp},
    {"wys_znad", Forma::rzeczywista, &P::z_wysnad},
    {"skoky", Forma::rzeczywista, &P::skoky},
    {"coile", Forma::rzeczywista, &P::coile, INT32_MIN, INT32_MAX, true,
     kCoileMax},  // 0: every move on X0 Y0
    {"rodzaj_analizy", Forma::calkowita, &P::rodz_anal, 0, 1},
    {"ksztalt_z", Forma::calkowita, &P::ksztalt_z},
    {"czyramka", Forma::calkowita, &P::czyramka},
    {"czy_gennrl", Forma::calkowita, &P::czy_gennrl},
    {"odlramki", Forma::rzeczywista, &P::odlramki},
    {"znakpozdzies", Forma::calkowita, &P::znakpozdzies, 0, 1},
    {"czy_uwzgl_sr_frez", Forma::calkowita, &P::czyuwzgl_frez},
    {"proc_rob_sr_freza", Forma::calkowita, &P::proc_rob_sr_freza},
    {"rodz_usredn_y", Forma::calkowita, &P::rodz_usredn_y, 0, 2},
    {"czy_uwzgl_gleb", Forma::calkowita, &P::czyuwzglgl},
    {"pr_pracy_min", Forma::calkowita, &P::predkpracymin},
    {"czy1przeb", Forma::t_lub_n, &P::czy1przebieg},
    {"maxgl1przeb", Forma::rzeczywista, &P::maxgl1przeb},
    {"language", Forma::tekst, &P::werjez},
    {"dotint", Forma::t_lub_n, &P::czykrpocalk},
    {"down25d", Forma::tekst, &P::zd_nad},
    {"up25d", Forma::tekst, &P::zd_pod},
    {"direction", Forma::calkowita, &P::direction, 1, 2},
    {"plotter_unit", Forma::calkowita, &P::jednplt, 1, INT32_MAX},
    {"auto_review", Forma::jeden_zero, &P::czy_auto_pokaz_3d},
    {"review_progress", Forma::jeden_zero, &P::czy_pok_post_pracy},
    {"glebramki", Forma::rzeczywista, &P::glebramki},
}};

// Linear search by same_name; the first entry that fits is returned, and nullptr for a key not in
// the table.
const Klucz* znajdz(std::string_view key) {
    for (const Klucz& k : kKlucze)
        if (same_name(key, k.nazwa)) return &k;
    return nullptr;
}

// For callers that need the key to exist: an unknown one throws Error naming it before any field
// is touched.
const Klucz& wymagany(std::string_view key) {
    const Klucz* k = znajdz(key);
    if (!k) throw Error("unknown settings key \"" + std::string(key) + "\"");
    return *k;
}

// True when real `v` lies where key `k` refuses it.
bool poza_zakresem(const Klucz& k, double v) {
    // The negated comparisons also refuse NaN. For coile, 0 fails v > 0 and 150 fails v <= 100;
    // entries with neither bound refuse nothing.
    return (k.dodatnia && !(v > 0)) || (k.najwiekszy > 0 && !(v <= k.najwiekszy));
}

// Never returns, so callers need no else after it; the message quotes the key and the text as
// given.
[[noreturn]] void blad_konwersji(const Klucz& k, std::string_view text, const char* what) {
    throw Error("key \"" + std::string(k.nazwa) + "\": '" + std::string(text) + "' is not a valid " + what);
}

void ustaw_calkowita(JobParams& p, const Klucz& k, std::string_view text, UiPort& ui) {
    std::int32_t v = 0;
    // The text is parsed before anything is written, so a failing number leaves p unchanged.
    if (!parse_int(text, v)) blad_konwersji(k, text, "integer value");
    auto field = std::get<std::int32_t JobParams::*>(k.pole);
    if (v < k.min || v > k.max) {
        // The fallback is the field's value in a default-built JobParams. For example, direction=3
        // lies outside 1..2, so the note names 3 and that default.
        const std::int32_t fallback = JobParams{}.*field;
        ui.kom("Settings: " + std::string(k.nazwa) + "=" + std::to_string(v) + " is out of range, " +
               std::to_string(fallback) + " used");
        v = fallback;
    }
    p.*field = v;
}

}  // namespace

bool znany_parametr(std::string_view key) {
    return znajdz(key) != nullptr;
}

void ustaw_parametr(JobParams& p, std::string_view key, std::string_view text, char separator, UiPort& ui) {
    const Klucz& k = wymagany(key);
    switch (k.forma) {
        case Forma::calkowita:
            return ustaw_calkowita(p, k, text, ui);
        case Forma::rzeczywista: {
            double v = 0;
            // Same order as the integer case: parse first, then check the range. The note quotes
            // the text as written and gives the default in the general form with the separator.
            if (!parse_decimal(text, separator, v)) blad_konwersji(k, text, "floating point value");
            auto field = std::get<double JobParams::*>(k.pole);
            if (poza_zakresem(k, v)) {
                v = JobParams{}.*field;
                ui.kom("Settings: " + std::string(k.nazwa) + "=" + std::string(text) + " is out of range, " +
                       format_general(v, separator) + " used");
            }
            p.*field = v;
            return;
        }
        case Forma::tekst:
            p.*std::get<std::string JobParams::*>(k.pole) = std::string(text);
            return;
        case Forma::t_lub_n:
            // Only exactly "t" gives true; any other text, "T" included, gives false.
            p.*std::get<bool JobParams::*>(k.pole) = text == "t";
            return;
        case Forma::jeden_zero:
            // Any text other than "1" or "0" leaves the field as it was, with no note.
            if (text == "1" || text == "0") p.*std::get<bool JobParams::*>(k.pole) = text == "1";
            return;
        case Forma::kod_znaku: {
            // Codes outside 1..255 name no character of a text file: a space, like any other text.
            std::int32_t code = 0;
            // For example, "9" stores the character with code 9; "0", "256" or a non-number store
            // a space.
            const bool ok = parse_int(text, code) && code >= 1 && code <= 255;
            p.*std::get<char JobParams::*>(k.pole) = ok ? static_cast<char>(code) : ' ';
            return;
        }
    }
}

// Throws without setting anything, and only for real keys; it returns quietly for unknown or
// non-real keys, unparsable text and values in range.
void sprawdz_zakres(std::string_view key, std::string_view text, char separator) {
    const Klucz* k = znajdz(key);
    double v = 0;
    if (!k || k->forma != Forma::rzeczywista || !parse_decimal(text, separator, v) || !poza_zakresem(*k, v))
        return;
    // Tells the two refusals apart: coile "-1" reports not greater than 0, and "250" reports
    // greater than 100.
    if (k->dodatnia && !(v > 0))
        throw Error("key \"" + std::string(k->nazwa) + "\": '" + std::string(text) +
                    "' is not greater than 0");
    throw Error("key \"" + std::string(k->nazwa) + "\": '" + std::string(text) + "' is greater than " +
                format_general(k->najwiekszy, separator));
}

// The reverse of ustaw_parametr, in the forms it reads back: "t"/"n", "1"/"0", decimal integers,
// and reals with the separator.
std::string tekst_parametru(const JobParams& p, std::string_view key, char separator) {
    const Klucz& k = wymagany(key);
    switch (k.forma) {
        case Forma::calkowita:
            return std::to_string(p.*std::get<std::int32_t JobParams::*>(k.pole));
        case Forma::rzeczywista:
            return format_general(p.*std::get<double JobParams::*>(k.pole), separator);
        case Forma::tekst:
            return p.*std::get<std::string JobParams::*>(k.pole);
        case Forma::t_lub_n:
            return p.*std::get<bool JobParams::*>(k.pole) ? "t" : "n";
        case Forma::jeden_zero:
            return p.*std::get<bool JobParams::*>(k.pole) ? "1" : "0";
        case Forma::kod_znaku:
            // The cast through unsigned char keeps codes 128..255 positive, so the written code
            // parses back into the 1..255 that ustaw_parametr takes.
            return std::to_string(static_cast<unsigned char>(p.*std::get<char JobParams::*>(k.pole)));
    }
    // Reached only if forma holds a value outside the enumerators, since every case returns.
    return {};
}

}  // namespace velkaro
