// Reading and writing kyv.ini in the program's fixed key orders.
#include "core/settings/settings_file.h"

#include <array>

#include "core/io/file_io.h"
#include "core/io/output_file.h"
#include "core/settings/ini_file.h"
#include "core/settings/param_keys.h"
#include "core/settings/text_encoding.h"
#include "core/settings/velkaro_keys.h"
#include "core/text/error.h"

namespace velkaro {

namespace {

// Pairs a key of the "directory" section with the Folders member it fills, so reading and writing
// walk the same five entries.
struct KluczKatalogu {
    const char* nazwa;
    std::string Folders::*pole;
};

constexpr std::array<KluczKatalogu, 5> kKatalogi = {{
    {"dane", &Folders::katdane},
    {"import", &Folders::katimport},
    {"exp_xyz", &Folders::katxyz},
    {"exp_plt", &Folders::katplt},
    {"exp_cnc", &Folders::katcnc},
}};

struct Odczyt {
    const char* klucz;
    const char* gdy_brak;  ///< text used when the key is missing; nullptr keeps the value
};

// Keys are applied one at a time in this order. A bad value stops the read at that key, and the
// keys before it are already set, so this order decides which values survive a faulty file.
constexpr std::array<Odczyt, 29> kKolejnoscOdczytu = {{
    {"sep_char_cloud", "32"},
    {"pr_pracy", nullptr},
    {"sr_freza", nullptr},
    {"max_glebz", nullptr},
    {"min_glebz", nullptr},
    {"wys_znad", nullptr},
    {"skoky", nullptr},
    {"coile", nullptr},
    {"rodzaj_analizy", nullptr},
    {"ksztalt_z", nullptr},
    {"czyramka", nullptr},
    {"czy_gennrl", nullptr},
    {"odlramki", nullptr},
    {"znakpozdzies", nullptr},
    {"czy_uwzgl_sr_frez", nullptr},
    {"proc_rob_sr_freza", nullptr},
    {"rodz_usredn_y", nullptr},
    {"czy_uwzgl_gleb", nullptr},
    {"pr_pracy_min", nullptr},
    {"down25d", nullptr},
    {"up25d", nullptr},
    {"direction", nullptr},
    {"plotter_unit", nullptr},
    {"auto_review", "1"},
    {"review_progress", "1"},
    {"czy1przeb", "t"},
    {"dotint", "t"},
    {"maxgl1przeb", nullptr},
    {"language", nullptr},
}};

// Holds the same 29 names as the read order in a different arrangement. A key added to only one of
// the two lists would be read but never written, or written but never read.
constexpr std::array<const char*, 29> kKolejnoscZapisu = {
    "pr_pracy",          "sr_freza",      "max_glebz",      "min_glebz",       "sep_char_cloud",
    "wys_znad",          "skoky",         "coile",          "rodzaj_analizy",  "ksztalt_z",
    "czyramka",          "czy_gennrl",    "odlramki",       "znakpozdzies",    "czy_uwzgl_sr_frez",
    "proc_rob_sr_freza", "rodz_usredn_y", "czy_uwzgl_gleb", "pr_pracy_min",    "czy1przeb",
    "maxgl1przeb",       "language",      "dotint",         "down25d",         "up25d",
    "direction",         "plotter_unit",  "auto_review",    "review_progress",
};

// Bytes are turned into UTF-8 before parsing, whether the file had a byte-order mark, UTF-16 or
// Windows-1250 text, so the parser sees one encoding.
IniFile czytaj_ini(const std::filesystem::path& file) {
    return IniFile::parse(tekst_na_utf8(read_file(file)));
}

}  // namespace

std::filesystem::path plik_ustawien(const Folders& folders) {
    return folders.katgl + "/kyv.ini";
}

void czytaj_ustawienia(Job& job, UiPort& ui, const std::filesystem::path& file) {
    const IniFile ini = czytaj_ini(file);
    for (const KluczKatalogu& k : kKatalogi)
        if (auto v = ini.get("directory", k.nazwa)) job.folders.*k.pole = *v;
    // Numbers are read with the regional decimal separator, the same one that tekst_ustawien
    // writes them with.
    const char separator = job.regional.decimal_separator;
    for (const Odczyt& o : kKolejnoscOdczytu) {
        std::optional<std::string> v = ini.get("param", o.klucz);
        // The fallback text goes through ustaw_parametr like a value read from the file, so a
        // missing auto_review is set from "1" rather than left alone. Keys with nullptr are
        // skipped and keep their value.
        if (!v && o.gdy_brak) v = o.gdy_brak;
        if (!v) continue;
        try {
            ustaw_parametr(job.params, o.klucz, *v, separator, ui);
        } catch (const Error& e) {
            // The path is added to the message and the read stops at this key, so the "velkaro"
            // keys are not reached.
            throw Error(file.string() + ": " + e.what());
        }
    }
    // Runs after every "param" key. A missing key keeps its value, and a bad one stops the read
    // with the path in the message.
    for (std::string_view key : kVelkaroKeys) {
        const std::optional<std::string> v = ini.get(kVelkaroSection, key);
        if (!v) continue;
        try {
            set_velkaro_key(job.params, key, *v, separator);
        } catch (const Error& e) {
            throw Error(file.string() + ": " + e.what());
        }
    }
}

void wczytaj_ini(Job& job, UiPort& ui) {
    const std::filesystem::path file = plik_ustawien(job.folders);
    // A missing file is written from the current values. zapisz_ini shows its own failure, so its
    // result is not needed.
    if (!file_exists(file)) {
        (void)zapisz_ini(job, ui);
        return;
    }
    try {
        czytaj_ustawienia(job, ui, file);
    } catch (const Error& e) {
        // A read failure is only shown; the job keeps whatever was set before the failing key.
        ui.bl(e.what());
    }
}

std::string tekst_ustawien(const Job& job, std::string_view existing) {
    // Parsing the old text first keeps its unknown sections and keys. An empty text yields only
    // the keys set below.
    IniFile ini = IniFile::parse(existing);
    ini.set("Program", "versja", job.versja);
    for (const KluczKatalogu& k : kKatalogi) ini.set("directory", k.nazwa, job.folders.*k.pole);
    for (const char* klucz : kKolejnoscZapisu)
        ini.set("param", klucz, tekst_parametru(job.params, klucz, job.regional.decimal_separator));
    // Our own settings are stored only while they differ from their defaults, so a file of
    // default settings stays exactly as the "param" keys make it.
    for (std::string_view key : kVelkaroKeys) {
        if (velkaro_key_default(job.params, key))
            ini.remove(kVelkaroSection, key);
        else
            ini.set(kVelkaroSection, key, velkaro_key_text(job.params, key, job.regional.decimal_separator));
    }
    return ini.text();
}

void zapisz_ini(const Job& job) {
    const std::filesystem::path file = plik_ustawien(job.folders);
    // The old text is read and normalized so its unknown keys survive the rewrite. A missing file
    // starts from empty text.
    const std::string existing = file_exists(file) ? tekst_na_utf8(read_file(file)) : std::string();
    OutputFile out(file);
    out.write(tekst_ustawien(job, existing));
    // Nothing replaces the file before commit, so an Error thrown while the text is built or
    // written leaves the old file whole.
    out.commit();
}

bool zapisz_ini(const Job& job, UiPort& ui) {
    try {
        // Only Error is caught and turned into a message and false; any other exception passes
        // through.
        zapisz_ini(job);
        return true;
    } catch (const Error& e) {
        ui.bl(e.what());
        return false;
    }
}

}  // namespace velkaro
