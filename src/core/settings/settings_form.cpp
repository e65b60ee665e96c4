// The settings window's rules as data: number fields with their messages, check boxes with the
// controls they switch, radio groups with their parameters.
#include "core/settings/settings_form.h"

#include <variant>

#include "core/settings/code_files.h"
#include "core/settings/settings_file.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

using P = JobParams;
using C = SettingsControl;
using PoleLiczby = std::variant<double P::*, std::int32_t P::*>;

// A message of nullptr: the field is not read at that moment; "" is read but shows nothing.
struct PoleUstawien {
    SettingsControl kontrolka;
    // The parameter the field edits, either a real or a whole number; which one it holds decides
    // how przyjmij parses it and how tekst_pola formats it.
    PoleLiczby pole;
    const char* przy_pisaniu;
    const char* przy_wyjsciu;
    bool wyjscie_w_oknie = false;  ///< the leaving message is a message box, not a status text
};

// The table's order is the order that pola_liczbowe returns. Edit2 is read only while typing and
// Edit8 only on leaving. Edit5's typing message is "", so a bad number typed there is refused
// without any text.
const PoleUstawien kPola[] = {
    {C::Edit30, &P::srfreza, "Error diameter cut", "Błędna liczba w średnicy freza"},
    {C::Edit41, &P::z_maxgleb, "Error number max.depth", "Błędna liczba w max.głębokości"},
    {C::Edit37, &P::z_wysnad, "Error number", "Błędna liczba w wysokości"},
    {C::Edit40, &P::predkpracy, "Error number feed", "Błędna liczba w prędkości"},
    {C::Edit1, &P::z_mingleb, "Error number min.depth", "Błędna liczba w min.głębokości"},
    {C::Edit4, &P::glebramki, "Error depth frame", "Błędna głębokość ramki dookoła"},
    {C::Edit2, &P::odlramki, "Błędna liczba w odl.ramki", nullptr},
    {C::Edit3, &P::predkpracymin, "Błędna liczba (całkowita) w minimalnej prędkości",
     "Błędna liczba (całkowita) w minimalnej prędkości"},
    {C::Edit5, &P::maxgl1przeb, "", "Błędna wartość max.głeb.przebiegu", true},
    {C::Edit8, &P::jednplt, nullptr, "Error plt"},
};

// A linear lookup; a control missing from kPola, such as a check box, throws.
const PoleUstawien& pole(SettingsControl kontrolka) {
    for (const PoleUstawien& p : kPola)
        if (p.kontrolka == kontrolka) return p;
    throw Error("no settings field " + std::to_string(static_cast<int>(kontrolka)));
}

// Parses `tekst` into the field's parameter; false (parameter unchanged) when it is no number of
// the field's kind. A plotter unit must be above 0: the readers divide by it.
bool przyjmij(JobParams& p, const PoleUstawien& f, std::string_view tekst, char separator) {
    // Real fields parse with `separator`; whole-number fields ignore it.
    if (auto* d = std::get_if<double P::*>(&f.pole)) {
        double v = 0;
        if (!parse_decimal(tekst, separator, v)) return false;
        p.** d = v;
        return true;
    }
    std::int32_t v = 0;
    if (!parse_int(tekst, v)) return false;
    // Edit8 also refuses 0 and negative values, leaving the parameter unchanged.
    if (f.kontrolka == C::Edit8 && v <= 0) return false;
    p.*std::get<std::int32_t P::*>(f.pole) = v;
    return true;
}

// A check box with the parameter it sets, held either as a number or as a bool.
struct PoleWyboru {
    SettingsControl kontrolka;
    std::variant<std::int32_t P::*, bool P::*> pole;
};

// The table's order is the order that pola_wyboru returns.
const PoleWyboru kWybory[] = {
    {C::cb_usf, &P::czyuwzgl_frez},        {C::CheckBox1, &P::czyramka},
    {C::CheckBox2, &P::czyuwzglgl},        {C::CheckBox3, &P::czy1przebieg},
    {C::cb_krpoi, &P::czykrpocalk},        {C::CheckBox5, &P::czy_pok_post_pracy},
    {C::CheckBox4, &P::czy_auto_pokaz_3d}, {C::CheckBoxSimAuto, &P::sim_auto},
    {C::CheckBoxDepth16, &P::depth_bits},
};

const PoleWyboru& wybor(SettingsControl kontrolka) {
    for (const PoleWyboru& w : kWybory)
        if (w.kontrolka == kontrolka) return w;
    throw Error("no settings check box " + std::to_string(static_cast<int>(kontrolka)));
}

// A radio group's public description together with the whole-number parameter that holds the
// chosen index.
struct Grupa {
    GrupaWyboru opis;
    std::int32_t P::*pole;
};

// RG_sciezka has three items and the other groups two; wybrany checks stored values against these
// counts.
const Grupa kGrupy[] = {
    {{C::RadioGroup4, 2}, &P::rodz_anal},
    {{C::RadioGroup2, 2}, &P::czy_gennrl},
    {{C::rg_znak, 2}, &P::znakpozdzies},
    {{C::RG_sciezka, 3}, &P::rodz_usredn_y},
};

const Grupa& grupa_wyboru(SettingsControl grupa) {
    for (const Grupa& g : kGrupy)
        if (g.opis.grupa == grupa) return g;
    throw Error("no settings radio group " + std::to_string(static_cast<int>(grupa)));
}

}  // namespace

// Built once, on the first call, from kPola; the returned reference stays valid afterwards.
const std::vector<SettingsControl>& pola_liczbowe() {
    static const std::vector<SettingsControl> names = [] {
        std::vector<SettingsControl> n;
        for (const PoleUstawien& p : kPola) n.push_back(p.kontrolka);
        return n;
    }();
    return names;
}

bool pole_zmienione(JobParams& p, UiPort& ui, SettingsControl kontrolka, std::string_view tekst,
                    char separator) {
    const PoleUstawien& f = pole(kontrolka);
    // A field without a typing message is not parsed, and the parameter is left untouched.
    if (!f.przy_pisaniu) return true;
    if (przyjmij(p, f, tekst, separator)) return true;
    // An empty message suppresses the status text, but the result is still false.
    if (*f.przy_pisaniu) ui.kom(f.przy_pisaniu);
    return false;
}

bool pole_opuszczone(JobParams& p, UiPort& ui, SettingsControl kontrolka, std::string_view tekst,
                     char separator) {
    const PoleUstawien& f = pole(kontrolka);
    if (!f.przy_wyjsciu) return true;
    if (przyjmij(p, f, tekst, separator)) return true;
    // Only Edit5 sets wyjscie_w_oknie, which sends its message through ui.bl instead of ui.kom.
    if (f.wyjscie_w_oknie)
        ui.bl(f.przy_wyjsciu);
    else
        ui.kom(f.przy_wyjsciu);
    return false;
}

std::string tekst_pola(const JobParams& p, SettingsControl kontrolka, char separator) {
    const PoleUstawien& f = pole(kontrolka);
    if (auto* d = std::get_if<double P::*>(&f.pole)) return format_general(p.**d, separator);
    return std::to_string(p.*std::get<std::int32_t P::*>(f.pole));
}

const std::vector<SettingsControl>& pola_wyboru() {
    static const std::vector<SettingsControl> names = [] {
        std::vector<SettingsControl> n;
        for (const PoleWyboru& w : kWybory) n.push_back(w.kontrolka);
        return n;
    }();
    return names;
}

std::vector<StanKontrolki> zaznacz(JobParams& p, SettingsControl kontrolka, bool on) {
    const PoleWyboru& w = wybor(kontrolka);
    // CheckBoxDepth16 is tested first because its parameter stores a bit depth rather than 1/0:
    // ticked gives 16, unticked gives 8. Other number parameters take 1 or 0.
    if (kontrolka == C::CheckBoxDepth16)
        p.depth_bits = on ? 16 : 8;
    else if (auto* i = std::get_if<std::int32_t P::*>(&w.pole))
        p.** i = on ? 1 : 0;
    else
        p.*std::get<bool P::*>(w.pole) = on;
    // Edit30 stays usable while a tool shape is chosen even with the box unticked. Example:
    // unticked with a ball shape gives Edit30 enabled, editable and not grey, while spe_proc and
    // RG_sciezka are disabled and grey.
    if (kontrolka == C::cb_usf) {
        // A chosen cutter shape needs the diameter even without sampling across the cutter.
        const bool diameter = on || p.tool_shape != ToolShape::none;
        return {{C::Edit30, diameter, true, !diameter},
                {C::spe_proc, on, true, !on},
                {C::RG_sciezka, on, true, !on}};
    }
    // CheckBox2 keeps Edit3 enabled and switches only its read-only state and colour. CheckBox3
    // works the other way round, disabling and greying Edit5 when ticked. CheckBox1 switches Edit4
    // and Edit2 together.
    if (kontrolka == C::CheckBox2) return {{C::Edit3, true, on, !on}};
    if (kontrolka == C::CheckBox3) return {{C::Edit5, !on, true, on}};
    if (kontrolka == C::CheckBox1) return {{C::Edit4, on, on, !on}, {C::Edit2, on, on, !on}};
    return {};
}

// A bool is shown as it is and the depth as ticked at 16. CheckBox1 is ticked only at exactly 1,
// other numbers at any non-zero value, so a stored 2 ticks cb_usf but not CheckBox1.
bool zaznaczony(const JobParams& p, SettingsControl kontrolka) {
    const PoleWyboru& w = wybor(kontrolka);
    if (auto* b = std::get_if<bool P::*>(&w.pole)) return p.**b;
    const std::int32_t v = p.*std::get<std::int32_t P::*>(w.pole);
    if (kontrolka == C::CheckBoxDepth16) return v == 16;
    return kontrolka == C::CheckBox1 ? v == 1 : v != 0;
}

const std::vector<GrupaWyboru>& grupy_wyboru() {
    static const std::vector<GrupaWyboru> groups = [] {
        std::vector<GrupaWyboru> g;
        for (const Grupa& k : kGrupy) g.push_back(k.opis);
        return g;
    }();
    return groups;
}

void wybierz(JobParams& p, SettingsControl grupa, int indeks) {
    // The index is stored unchecked; a value outside the group's items is handled only when
    // wybrany reads it.
    p.*grupa_wyboru(grupa).pole = indeks;
}

int wybrany(const JobParams& p, SettingsControl grupa) {
    const Grupa& g = grupa_wyboru(grupa);
    const std::int32_t v = p.*g.pole;
    // Example: rodz_usredn_y holding 5, or -1, with three items shows the default JobParams value
    // instead.
    return v >= 0 && v < g.opis.elementy ? v : JobParams{}.*g.pole;
}

std::optional<int> ustaw_separator(JobParams& p, std::string_view tekst) {
    // Only the first byte counts. A byte of 0x80 or above, as begins any multi-byte UTF-8
    // character, is refused; ";" stores ';' and returns 59.
    if (tekst.empty() || static_cast<unsigned char>(tekst.front()) >= 0x80) return std::nullopt;
    p.znrozdzhp = tekst.front();
    return static_cast<int>(static_cast<unsigned char>(p.znrozdzhp));
}

// Splits only at '\n', so a '\r' before it stays in the line. "a\n\nb" gives "a", "" and "b";
// empty text gives no lines.
std::vector<std::string> linie_tekstu(std::string_view tekst) {
    std::vector<std::string> lines;
    while (!tekst.empty()) {
        const std::size_t end = tekst.find('\n');
        lines.emplace_back(tekst.substr(0, end));
        if (end == std::string_view::npos) break;
        tekst.remove_prefix(end + 1);
    }
    return lines;
}

bool zapisz_ustawienia(const Job& job, UiPort& ui) {
    // The && stops at the first failure: when kyv.ini is not written, the start and stop files are
    // not touched.
    return zapisz_ini(job, ui) && zapisz_pliki_startstop(job, ui);
}

}  // namespace velkaro
