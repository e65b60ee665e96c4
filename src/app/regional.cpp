// Reading the decimal separator and the date and time patterns from the toolkit's locale once.
#include "app/regional.h"

namespace velkaro::app {

RegionalSettings regional_from_locale(const QLocale& locale) {
    RegionalSettings r;
    const QString point = locale.decimalPoint();
    // Only "." and "," can be written back into numbers the rest of the program reads.
    r.decimal_separator = point == QStringLiteral(",") ? ',' : '.';
    r.short_date_format = locale.dateFormat(QLocale::ShortFormat).toStdString();
    r.long_time_format = locale.timeFormat(QLocale::LongFormat).toStdString();
    return r;
}

}  // namespace velkaro::app
