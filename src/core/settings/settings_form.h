// What the settings window's controls do to the job parameters: number fields typed and left,
// check boxes with the controls they enable, radio groups, the separator field, and saving.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// The settings window's controls that the rules below read or switch, by designer name. The
/// window maps each one to its typed control, so a control the rules name always exists.
enum class SettingsControl {
    // number fields
    Edit30,
    Edit41,
    Edit37,
    Edit40,
    Edit1,
    Edit4,
    Edit2,
    Edit3,
    Edit5,
    Edit8,
    // check boxes
    cb_usf,
    CheckBox1,
    CheckBox2,
    CheckBox3,
    cb_krpoi,
    CheckBox5,
    CheckBox4,
    CheckBoxSimAuto,
    CheckBoxDepth16,
    // radio groups
    RadioGroup4,
    RadioGroup2,
    rg_znak,
    RG_sciezka,
    // controls only switched by the rules
    spe_proc,
    EditToolAngle,
};

/// The number fields of the settings window, in the order the window fills them.
const std::vector<SettingsControl>& pola_liczbowe();

/// Typing in number field `kontrolka`: a valid number (integer or real with `separator`, as the
/// field holds) is stored at once and true returned; otherwise the parameter keeps its value, the
/// field's typing message goes to the status line (if it has one) and false is returned. A field
/// not read while typing (Edit8) changes nothing and returns true.
bool pole_zmienione(JobParams& p, UiPort& ui, SettingsControl kontrolka, std::string_view tekst,
                    char separator);

/// Leaving number field `kontrolka`: as pole_zmienione, with the leaving message (status line, or a
/// message box with a beep for Edit5). A field not read on leaving (Edit2) returns true.
bool pole_opuszczone(JobParams& p, UiPort& ui, SettingsControl kontrolka, std::string_view tekst,
                     char separator);

/// The text a number field shows for the current parameter (reals in the general form).
std::string tekst_pola(const JobParams& p, SettingsControl kontrolka, char separator);

/// How a control looks after a check box it depends on was clicked.
struct StanKontrolki {
    SettingsControl kontrolka;
    bool wlaczona;    ///< enabled
    bool edytowalna;  ///< not read-only
    bool szara;       ///< shown in the inactive colour
};

/// The check boxes of the window, each with its parameter.
const std::vector<SettingsControl>& pola_wyboru();

/// Clicking check box `kontrolka`: its parameter takes the ticked state (1/0 or true/false).
/// Returns the controls it enables or disables (empty for boxes without any).
std::vector<StanKontrolki> zaznacz(JobParams& p, SettingsControl kontrolka, bool zaznaczony);

/// Whether check box `kontrolka` shows ticked for the current parameter (1 or true; czyramka
/// only when exactly 1, cb_usf and CheckBox2 when not 0).
bool zaznaczony(const JobParams& p, SettingsControl kontrolka);

/// The radio groups RadioGroup4, RadioGroup2, rg_znak, RG_sciezka, with their item counts.
struct GrupaWyboru {
    SettingsControl grupa;
    int elementy;
};
const std::vector<GrupaWyboru>& grupy_wyboru();

/// Clicking item `indeks` (from 0) of radio group `grupa` stores the index in its parameter.
void wybierz(JobParams& p, SettingsControl grupa, int indeks);

/// The item radio group `grupa` shows: the stored index, or the default's index when the stored
/// value names no item (the window then stores that index, so window and job agree).
int wybrany(const JobParams& p, SettingsControl grupa);

/// The separator field `ed_znrch` changed or was left: its first character (an ASCII one)
/// becomes znrozdzhp and its decimal code is returned for `l_kodzn`. An empty text or a
/// character outside ASCII changes nothing and returns nothing.
std::optional<int> ustaw_separator(JobParams& p, std::string_view tekst);

/// The lines of a memo's text ("\n" between lines); a final line end adds no empty line.
std::vector<std::string> linie_tekstu(std::string_view tekst);

/// "Zapisz i zamknij": writes kyv.ini, then txt_start.txt and txt_stop.txt, each atomically.
/// The first failure is shown through ui.bl and stops the saving (false); files not yet
/// written keep their old contents.
[[nodiscard]] bool zapisz_ustawienia(const Job& job, UiPort& ui);

}  // namespace velkaro
