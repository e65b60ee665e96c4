// The dialog filter texts the commands write, in the toolkit's form.
#include "app/dialogs.h"

#include <QTest>

class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    // Each filter is name|patterns pairs. The expected text joins the pairs with ";;" and lists
    // the patterns space-separated, with upper-case copies after them. "*.*" gets no copy, and a
    // pattern list already written in the name is replaced rather than repeated.
    void filter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one kind") << "bmp|*.bmp"
                                  << "bmp (*.bmp *.BMP)";
        QTest::newRow("several patterns") << "Obsługiwane|*.bmp;*.jpg|all|*.*"
                                          << "Obsługiwane (*.bmp *.jpg *.BMP *.JPG);;all (*.*)";
        QTest::newRow("patterns named in the text") << "Bitmapy (*.bmp)|*.bmp"
                                                    << "Bitmapy (*.bmp *.BMP)";
        QTest::newRow("wildcard letters") << "cnc,nc|*.?nc"
                                          << "cnc,nc (*.?nc *.?NC)";
    }

    void filter() {
        QFETCH(QString, filter);
        QTEST(velkaro::app::dialog_filter(filter), "expected");
    }

    // to_path and from_path must round-trip Polish letters in both folder and file names
    // unchanged.
    void paths_keep_non_ascii_names() {
        const QString name = "/tmp/łódź/żółw.bmp";
        QCOMPARE(velkaro::app::from_path(velkaro::app::to_path(name)), name);
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
