// The user's regional settings as the toolkit's locale gives them.
#pragma once

#include <QLocale>

#include "core/settings/params.h"

namespace velkaro::app {

/// Decimal separator, short date and long time patterns of `locale`.
RegionalSettings regional_from_locale(const QLocale& locale);

}  // namespace velkaro::app
