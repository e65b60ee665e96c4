// Editing the picture from the window: filter tools, the edit menu, the pop-up tools and clicks.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "app/picture_view.h"
#include "app_test_support.h"
#include "core/picture/bmp.h"
#include "core/picture/tile.h"

using velkaro::Bitmap;
using velkaro::rgb;
using velkaro::test::WindowFixture;

class EditingTest : public QObject {
    Q_OBJECT

  private:
    // A window showing a 6 × 4 picture: (0, 0) red, (1, 0) of brightness 126, (2, 0) of 127, the rest white.
    static void start(WindowFixture& f) {
        f.start();
        Bitmap b(6, 4, velkaro::kWhite);
        b.set_pixel(0, 0, rgb(255, 0, 0));
        b.set_pixel(1, 0, rgb(126, 126, 126));
        b.set_pixel(2, 0, rgb(127, 127, 127));
        const auto file = f.folder() / "p.bmp";
        velkaro::write_bmp(b, file);
        // The file is queued as the answer the next file dialog gets, so the open command
        // triggered next loads it.
        f.dialogs->answers.push_back(file);
        f.window->findChild<QAction*>("Wczytajbmp1")->trigger();
        QCOMPARE(f.window->job().picture.maxx, 6);
    }
    // Looks the name up as a menu action first and falls back to a tool button of that name.
    // Either must exist and be enabled, and the name is the failure message.
    static void trigger(WindowFixture& f, const char* name) {
        if (auto* action = f.window->findChild<QAction*>(name)) {
            QVERIFY2(action->isEnabled(), name);
            action->trigger();
        } else {
            auto* button = f.window->findChild<QToolButton*>(name);
            QVERIFY2(button && button->isEnabled(), name);
            button->click();
        }
    }
    // The stored value keeps red in its lowest byte, unlike QRgb, as the comparison with the shown
    // image below relies on.
    static std::uint32_t pixel(WindowFixture& f, int x, int y) {
        return f.window->job().picture.obraz.pixel(x, y);
    }
    static QRgb shown(WindowFixture& f, int x, int y) {
        return f.window->controls().Image1->image().pixel(x, y);
    }

  private slots:
    // English number format, so texts the window writes use a decimal point.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Rows give the three top-left pixels after each control. Grey averages red to 255 / 3 = 85
    // and keeps the greys, and negation gives 255 − 126 = 129. Black and white splits between
    // brightness 126 (black) and 127 (white), with red at 85 going black. The no-white row
    // blackens every non-white pixel, and the last two whiten the greys or everything else.
    void filters_change_the_picture_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<uint>("at0");
        QTest::addColumn<uint>("at1");
        QTest::addColumn<uint>("at2");
        QTest::newRow("grey tool") << "Image2" << uint(rgb(85, 85, 85)) << uint(rgb(126, 126, 126))
                                   << uint(rgb(127, 127, 127));
        QTest::newRow("negation menu") << "Odwrkolory1" << uint(rgb(0, 255, 255)) << uint(rgb(129, 129, 129))
                                       << uint(rgb(128, 128, 128));
        QTest::newRow("black and white tool")
            << "Image10" << uint(velkaro::kBlack) << uint(velkaro::kBlack) << uint(velkaro::kWhite);
        QTest::newRow("no white = black") << "ConvertnowhiteblackZamienaBWNiebiua1" << uint(velkaro::kBlack)
                                          << uint(velkaro::kBlack) << uint(velkaro::kBlack);
        QTest::newRow("sharpen") << "Wyostrz1" << uint(rgb(80, 80, 80)) << uint(rgb(121, 121, 121))
                                 << uint(rgb(132, 132, 132));
        QTest::newRow("remove the greys")
            << "Usukolorszary1" << uint(rgb(255, 0, 0)) << uint(velkaro::kWhite) << uint(velkaro::kWhite);
        QTest::newRow("keep only greys") << "Usuwszystkooprczszarego1" << uint(velkaro::kWhite)
                                         << uint(rgb(126, 126, 126)) << uint(rgb(127, 127, 127));
    }

    void filters_change_the_picture() {
        QFETCH(QString, control);
        WindowFixture f;
        start(f);
        trigger(f, control.toUtf8().constData());
        QTEST(uint(pixel(f, 0, 0)), "at0");
        QTEST(uint(pixel(f, 1, 0)), "at1");
        QTEST(uint(pixel(f, 2, 0)), "at2");
        // The shown image must match the stored value, its red, green and blue read from the low
        // byte upward, and no message box may have appeared.
        const std::uint32_t c = pixel(f, 0, 0);
        QCOMPARE(shown(f, 0, 0), qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        QVERIFY(f.dialogs->messages.empty());
    }

    void tiles_paint_the_bevel() {
        WindowFixture f;
        start(f);
        // Pixel (3, 1) takes the bevel's light tone for the raised tile and its dark tone for the
        // inset one.
        trigger(f, "Zamiewkafelek1");
        QCOMPARE(pixel(f, 3, 1), velkaro::kTileLight);
        trigger(f, "Zamienawcinitykafelek1");
        QCOMPARE(pixel(f, 3, 1), velkaro::kTileDark);
    }

    void reading_a_colour_fills_the_swatches_and_removing_it_whitens_it() {
        WindowFixture f;
        start(f);
        auto& w = *f.window;
        trigger(f, "Pobierzkolor1");
        // (A null point would mean the widget's centre to QTest, so the pixel at (1, 0) is read.)
        QTest::mouseClick(w.controls().Image1, Qt::LeftButton, {}, QPoint(1, 0));
        // 126 is 0x7E, so the colour reads 126 × 65536 + 126 × 256 + 126 = 8289918 and hex 7E7E7E,
        // and both swatches take it.
        QCOMPARE(w.job().picture.wybrkolor, rgb(126, 126, 126));
        QVERIFY(w.controls().Shape1->styleSheet().contains("rgb(126, 126, 126)"));
        QVERIFY(w.controls().Shape2->styleSheet().contains("rgb(126, 126, 126)"));
        QVERIFY(w.controls().e_opis->text().startsWith("Color=8289918 HEX=7E7E7E"));
        // Only the exact colour read is whitened; the 127 grey next to it stays.
        trigger(f, "Usuwybranykolor1");
        QCOMPARE(pixel(f, 1, 0), velkaro::kWhite);
        QCOMPARE(pixel(f, 2, 0), rgb(127, 127, 127));
    }

    void drawing_and_rubbing_follow_the_pop_up_choice() {
        WindowFixture f;
        start(f);
        auto& w = *f.window;
        trigger(f, "rysuj1");
        // A click at widget point (4, 3) lands on picture pixel (3, 2), one less in each axis.
        // Drawing paints it black in both the data and the shown image.
        QTest::mouseClick(w.controls().Image1, Qt::LeftButton, {}, QPoint(4, 3));
        QCOMPARE(pixel(f, 3, 2), velkaro::kBlack);
        QCOMPARE(shown(f, 3, 2), qRgb(0, 0, 0));
        trigger(f, "Gumka1");
        QTest::mouseClick(w.controls().Image1, Qt::LeftButton, {}, QPoint(4, 3));
        QCOMPARE(pixel(f, 3, 2), velkaro::kWhite);
        // A right click at (1, 1) would map to the red pixel (0, 0), which stays red, so the
        // rubber acts on the left button only.
        QTest::mouseClick(w.controls().Image1, Qt::RightButton, {}, QPoint(1, 1));
        QCOMPARE(pixel(f, 0, 0), rgb(255, 0, 0));
    }

    // Every item of the Edit menu, separators aside, must pass is_built, and a failure is named by
    // its object name.
    void edit_menu_items_are_all_built() {
        WindowFixture f;
        f.start();
        for (QAction* action : f.window->controls().Edycja1->actions())
            if (!action->isSeparator())
                QVERIFY2(f.window->is_built(action), qPrintable(action->objectName()));
    }
};

VELKARO_WINDOW_TEST_MAIN(EditingTest)
#include "editing_test.moc"
