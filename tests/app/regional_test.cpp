// Regional settings taken from the toolkit's locale.
#include "app/regional.h"

#include <QTest>

class RegionalTest : public QObject {
    Q_OBJECT

  private slots:
    // The rows cover the zone letter at the end, at the start, inside a quoted literal where it
    // must stay, and absent; where a t is removed, the space beside it goes too, so "HH:mm:ss t"
    // becomes "HH:mm:ss".
    void time_zone_is_left_out_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("24 hours") << "HH:mm:ss t"
                                  << "HH:mm:ss";
        QTest::newRow("12 hours") << "h:mm:ss AP t"
                                  << "h:mm:ss AP";
        QTest::newRow("zone first") << "t HH:mm"
                                    << "HH:mm";
        QTest::newRow("quoted t stays") << "HH 'ta' mm"
                                        << "HH 'ta' mm";
        QTest::newRow("no zone") << "HH:mm:ss"
                                 << "HH:mm:ss";
    }

    void time_zone_is_left_out() {
        QFETCH(QString, pattern);
        // QTEST reads the row's "expected" column and compares it with the pattern that
        // without_time_zone returns.
        QTEST(velkaro::app::without_time_zone(pattern), "expected");
    }

    void locales_data() {
        QTest::addColumn<QString>("name");
        // A char column, because QTEST fetches the column with the type of the value it is
        // compared against.
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("time");
        QTest::newRow("Polish") << "pl_PL" << ',' << "HH:mm:ss";
        QTest::newRow("American") << "en_US" << '.' << "h:mm:ss AP";
    }

    void locales() {
        QFETCH(QString, name);
        const velkaro::RegionalSettings r = velkaro::app::regional_from_locale(QLocale(name));
        QTEST(r.decimal_separator, "separator");
        QTEST(QString::fromStdString(r.long_time_format), "time");
        // The short date format is only required to be non-empty; its exact pattern is not fixed
        // for either locale.
        QVERIFY(!r.short_date_format.empty());
    }
};

QTEST_MAIN(RegionalTest)
#include "regional_test.moc"
