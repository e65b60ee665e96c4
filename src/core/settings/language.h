// Language files: the 88 texts of lang/<name> read into the job's LanguageTexts.
//
// Keys of LanguageTexts::captions:
//   "<control>"                  caption of a main-window control ("Plik1", "SpeedButton1", "GroupBox1")
//   "<control>.hint"             hint of a main-window control ("Image11.hint", "ScrollBox1.hint")
//   "TForm1", "TForm_ustaw", "TForm_pomoc"   window captions; "TForm1" is the value, a blank and versja
//   "TForm_ustaw.<control>"      caption of a settings-window control ("TForm_ustaw.GroupBox1")
//   "TForm_ustaw.<control>.hint" its hint ("TForm_ustaw.cb_usf.hint")
//   "TForm_ustaw.<control>.item<N>"  item N (from 0) of a radio group ("TForm_ustaw.RadioGroup2.item1")
//   "TForm_pomoc.<control>"      caption of a help-window control ("TForm_pomoc.BitBtn1", ".TabSheet4")
// The derived captions (Label35 = depth + " Z G00", RadioGroup4 items, ...) are stored built.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// Every text a language file sets, built from `ini_text` (a missing key gives its English
/// default); `versja` completes the main window's caption.
LanguageTexts teksty_jezyka(std::string_view ini_text, const std::string& versja);

/// wczytajwjez: reads katgl + "/lang/" + naplwer (UTF-8, or Windows-1250 when not valid UTF-8)
/// into job.texts. Missing: ui.bl("No found file " + path) and nothing changes; an unreadable
/// file is shown through ui.bl the same way.
void wczytajwjez(Job& job, UiPort& ui, const std::string& naplwer);

/// One (section, key) that a language file is read for.
struct KluczJezyka {
    std::string sekcja, klucz;
};

/// The 88 entries in reading order (four keys appear twice).
std::vector<KluczJezyka> klucze_jezyka();

}  // namespace velkaro
