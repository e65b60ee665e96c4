// The help window's description, chosen by the language file's name.
#pragma once

#include <string>
#include <vector>

namespace velkaro {

/// The lines of the help window's first page: the Polish text when `werjez` is exactly
/// "pl.lng" (letter case counts), the English text for any other name.
std::vector<std::string> tekst_pomocy(const std::string& werjez);

}  // namespace velkaro
