// Reading the decimal separator and the date and time patterns from the toolkit's locale once.
#include "app/regional.h"

namespace velkaro::app {

QString without_time_zone(const QString& pattern) {
    QString out;
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == 't') {
            while (out.endsWith(' ')) out.chop(1);
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

RegionalSettings regional_from_locale(const QLocale& locale) {
    RegionalSettings r;
    const QString point = locale.decimalPoint();
    // Only "." and "," can be written back into numbers the rest of the program reads.
    r.decimal_separator = point == QStringLiteral(",") ? ',' : '.';
    r.short_date_format = locale.dateFormat(QLocale::ShortFormat).toStdString();
    r.long_time_format = without_time_zone(locale.timeFormat(QLocale::LongFormat)).toStdString();
    return r;
}

}  // namespace velkaro::app
