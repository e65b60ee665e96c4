// The picture view and main-window input: zoom tools, wheel and keypad, clicks on a zoomed
// picture, undo, dropped files, cursor files and the window's remembered place.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "app/file_drop.h"
#include "app/picture_view.h"
#include "app_test_support.h"
#include "core/picture/bmp.h"

using velkaro::Bitmap;
using velkaro::rgb;
using velkaro::test::WindowFixture;

namespace {

// A 201 × 177 picture of many colours, with (100, 50) pure red.
Bitmap test_picture() {
    // Each pixel's colour comes from its place: red is x, green is y and blue is the low byte of
    // x·y. For example, (3, 4) is rgb(3, 4, 12). The odd sizes 201 × 177 make each zoom step round
    // its result.
    Bitmap b(201, 177);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.set_pixel(x, y, rgb(x, y, (x * y) & 0xFF));
    // This is set after the loop so that it replaces the gradient's rgb(100, 50, 136) at this
    // point. The click test looks for this one red pixel.
    b.set_pixel(100, 50, rgb(255, 0, 0));
    return b;
}

// The BMP is written, and its path is queued as the open dialog's answer before the menu action
// runs. Otherwise the action would find no answer to take.
void start_with_picture(WindowFixture& f) {
    f.start();
    const auto file = f.folder() / "p.bmp";
    velkaro::write_bmp(test_picture(), file);
    f.dialogs->answers.push_back(file);
    f.window->findChild<QAction*>("Wczytajbmp1")->trigger();
}

// A failed QVERIFY2 returns only from this helper. The calling test keeps running, but it is
// already marked failed.
void click(WindowFixture& f, const char* name) {
    auto* button = f.window->findChild<QToolButton*>(name);
    QVERIFY2(button && button->isEnabled(), name);
    button->click();
}

// The zoom tools resize this widget, so its size is the zoomed picture's size on screen.
QSize view(WindowFixture& f) {
    return f.window->controls().Image1->size();
}

// The zoom description, for example "+ 301 x 265".
QString opis(WindowFixture& f) {
    return f.window->controls().e_opis->text();
}

}  // namespace

class ViewTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Image4 zooms 201 × 177 up to 301 × 265, about 1.5 times with halves dropped. Image6 brings
    // back 1:1. Every step changes only the widget, and the bitmap stays equal to test_picture().
    void zoom_tools_size_the_view_and_leave_the_bitmap() {
        WindowFixture f;
        start_with_picture(f);
        QCOMPARE(view(f), QSize(201, 177));
        click(f, "Image4");
        QCOMPARE(opis(f), QString("+ 301 x 265"));
        QCOMPARE(view(f), QSize(301, 265));
        QVERIFY(f.window->controls().Image1->stretched());
        click(f, "Image5");
        QCOMPARE(view(f), QSize(151, 133));
        click(f, "Image8");
        QCOMPARE(opis(f), QString("OPT 414 x 390"));
        QCOMPARE(f.window->controls().status->text(), QString("obraz mniejszy od okna"));
        click(f, "Image7");
        QCOMPARE(view(f), QSize(442, 390));
        click(f, "Image6");
        QCOMPARE(opis(f), QString("1:1 201 x 177"));
        QCOMPARE(view(f), QSize(201, 177));
        QVERIFY(!f.window->controls().Image1->stretched());
        QCOMPARE(f.window->job().picture.obraz, test_picture());
        QCOMPARE(f.window->controls().e_opis->toolTip(), opis(f));
    }

    // One wheel notch up takes 201 × 177 to 221 × 195, about a tenth larger. The keypad steps here
    // add 10 to each side and then take the same 10 back.
    void wheel_and_keypad_zoom() {
        WindowFixture f;
        start_with_picture(f);
        QWidget* viewport = f.window->controls().ScrollBox1->viewport();
        // The angle delta of (0, 120) is one wheel notch. The pixel delta is empty, so only the
        // notch counts.
        QWheelEvent up(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &up);
        QCOMPARE(view(f), QSize(221, 195));
        QWheelEvent down(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &down);
        QCOMPARE(view(f), QSize(219, 193));
        // The keypad keys go to the main window, not to the scroll area's viewport.
        QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, "+");
        QApplication::sendEvent(f.window.get(), &plus);
        QCOMPARE(view(f), QSize(229, 203));
        QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier, "-");
        QApplication::sendEvent(f.window.get(), &minus);
        QCOMPARE(view(f), QSize(219, 193));
    }

    // At about 1.5 times zoom, the click at (150, 75) maps back to bitmap pixel (100, 50). That is
    // the one red pixel, so the picked colour shows the click was scaled back.
    void a_click_on_a_zoomed_picture_reads_the_pixel_under_it() {
        WindowFixture f;
        start_with_picture(f);
        click(f, "Image4");
        QTest::mouseClick(f.window->controls().Image1, Qt::LeftButton, Qt::NoModifier, QPoint(150, 75));
        QCOMPARE(f.window->job().picture.wybrkolor, rgb(255, 0, 0));
    }

    // Image3, the eraser click and Usukolorszary1 are three edits after the grey step. So three
    // undos reach the grey bitmap, the fourth reaches the original, and a fifth has nothing left
    // to take back.
    void undo_takes_back_a_chain_of_edits_exactly() {
        WindowFixture f;
        start_with_picture(f);
        const Bitmap original = f.window->job().picture.obraz;
        auto* undo = f.window->findChild<QAction*>("Cofnij1");
        QVERIFY(undo);
        QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
        click(f, "Image2");
        const Bitmap grey = f.window->job().picture.obraz;
        click(f, "Image3");
        f.window->findChild<QAction*>("Gumka1")->trigger();
        QTest::mouseClick(f.window->controls().Image1, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(f.window->job().picture.obraz.pixel(19, 19), velkaro::kWhite);
        f.window->findChild<QAction*>("Usukolorszary1")->trigger();
        for (int i = 0; i < 3; ++i) undo->trigger();
        QCOMPARE(f.window->job().picture.obraz, grey);
        undo->trigger();
        QCOMPARE(f.window->job().picture.obraz, original);
        // The shown image is restored along with the job's bitmap.
        QCOMPARE(f.window->controls().Image1->image().pixel(100, 50), qRgb(255, 0, 0));
        undo->trigger();  // nothing left: nothing changes
        QCOMPARE(f.window->job().picture.obraz, original);
        QCOMPARE(f.window->job().picture.maxx, 201);
    }

    // Extensions match whatever their case, as a.BMP and a.Jfif show. An unknown extension or no
    // extension gives nullptr.
    void drop_target_by_extension() {
        using velkaro::app::MainControls;
        const struct {
            const char* file;
            // A pointer to the MainControls member holding the action, compared with what
            // drop_command returns.
            QAction* MainControls::*command;
        } cases[] = {{"a.BMP", &MainControls::Wczytajbmp1},
                     {"a.tiff", &MainControls::Wczytajbmp1},
                     {"a.Jfif", &MainControls::Wczytajbmp1},
                     {"a.gif", &MainControls::Wczytajbmp1},
                     {"b.ngc", &MainControls::Importcnc1},
                     {"b.nc", &MainControls::Importcnc1},
                     {"c.plt", &MainControls::ImportPLT1},
                     {"d.xyz", &MainControls::ImportXYZ1},
                     {"e.stl", &MainControls::Wczytajstl1},
                     {"f.txt", nullptr},
                     {"noext", nullptr}};
        for (const auto& c : cases) QVERIFY2(velkaro::app::drop_command(c.file) == c.command, c.file);
    }

    // A dropped file opens straight away. The job is loaded without any file dialog being asked.
    void a_dropped_picture_opens_as_the_menu_would() {
        WindowFixture f;
        f.start();
        const auto file = f.folder() / "dropped.bmp";
        velkaro::write_bmp(test_picture(), file);
        QVERIFY(!f.window->open_dropped_file("notes.txt"));
        QVERIFY(f.window->open_dropped_file(velkaro::app::from_path(file)));
        QCOMPARE(f.window->job().picture.maxx, 201);
        QVERIFY(f.dialogs->requests.empty());  // no dialog was asked
    }

    // The cursor file is looked for in the fixture's folder. Without it the tool keeps the arrow.
    // Once syringe.cur is copied there, the bitmap cursor loads with its own hot spot.
    void cursor_files_come_from_the_program_folder() {
        WindowFixture f;
        start_with_picture(f);
        f.window->findChild<QAction*>("Gumka1")->trigger();
        QCOMPARE(f.window->controls().Image1->cursor().shape(), Qt::ArrowCursor);  // no file there
        std::filesystem::copy_file(std::filesystem::path(VELKARO_LANG_DIR) / ".." / "res" / "syringe.cur",
                                   f.folder() / "syringe.cur");
        f.window->findChild<QAction*>("Pobierzkolor1")->trigger();
        const QCursor cursor = f.window->controls().Image1->cursor();
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.hotSpot(), QPoint(1, 30));
    }

    // window.ini is written only on close. The window is reset before start() so the new window
    // reads the saved size.
    void the_window_keeps_its_size_between_runs() {
        WindowFixture f;
        f.start();
        f.window->show();
        f.window->resize(900, 720);
        QVERIFY(!std::filesystem::exists(f.folder() / "window.ini"));
        f.window->close();
        QVERIFY(std::filesystem::exists(f.folder() / "window.ini"));
        f.window.reset();
        f.start();
        QCOMPARE(f.window->size(), QSize(900, 720));
    }
};

VELKARO_WINDOW_TEST_MAIN(ViewTest)
#include "view_test.moc"
