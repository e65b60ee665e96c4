// Regional settings from a C library locale: its strftime date and time patterns in Qt form.
#pragma once

#include <string>
#include <string_view>

namespace velkaro {

/// A strftime pattern ("%d.%m.%Y", "%H:%M:%S") as the Qt-style pattern the job keeps
/// ("dd.MM.yyyy", "HH:mm:ss"). Literal letters are quoted; time zones, week numbers and other
/// fields without a Qt counterpart are left out.
std::string wzorzec_qt(std::string_view strftime_pattern);

}  // namespace velkaro
