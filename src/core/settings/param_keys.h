// The keys of the settings file's "param" section: converting a stored text into a parameter and back.
#pragma once

#include <string>
#include <string_view>

#include "core/model/params.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// The largest coile (mm per pixel) the settings file, --set and the field take: beyond it the
/// coordinates leave every machine's travel.
inline constexpr double kCoileMax = 100;

/// True when `key` (any letter case) names a parameter: a key of section "param" or "glebramki".
bool znany_parametr(std::string_view key);

/// Sets the parameter `key` from `text` by the settings file's value forms: integers in decimal,
/// doubles with `separator`, "t"/other for czy1przeb and dotint, "1"/"0"/other (unchanged) for
/// auto_review and review_progress, a character code for sep_char_cloud (not a code: a space),
/// texts as they are. A choice value no control can produce (rodzaj_analizy, znakpozdzies,
/// rodz_usredn_y, direction), plotter_unit <= 0, coile <= 0 or coile > kCoileMax becomes the default, with a
/// note via ui.kom. Throws Error naming the key and the text for an unknown key or a number that does not
/// convert; the parameter is then unchanged.
void ustaw_parametr(JobParams& p, std::string_view key, std::string_view text, char separator, UiPort& ui);

/// Throws Error naming the key and the text when `text` converts but lies where `key` can only
/// refuse it (coile of 0 or less, or above 100); does nothing otherwise (an unknown key or a text that does
/// not convert is ustaw_parametr's to report).
void sprawdz_zakres(std::string_view key, std::string_view text, char separator);

/// The text the settings file stores for parameter `key` (doubles in the general form with
/// `separator`). Throws Error for an unknown key.
std::string tekst_parametru(const JobParams& p, std::string_view key, char separator);

}  // namespace velkaro
