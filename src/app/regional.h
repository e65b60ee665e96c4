// The user's regional settings as the toolkit's locale gives them.
#pragma once

#include <QLocale>

#include "core/model/params.h"

namespace velkaro::app {

/// `pattern` without its time-zone fields ("t" outside quotes) and the blanks before them: the
/// long time form is the clock time alone ("h:mm:ss AP t" gives "h:mm:ss AP").
QString without_time_zone(const QString& pattern);

/// Decimal separator, short date and long time patterns of `locale`.
RegionalSettings regional_from_locale(const QLocale& locale);

}  // namespace velkaro::app
