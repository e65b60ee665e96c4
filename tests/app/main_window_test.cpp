// The main window: start-up, controls by name, the mm/1pxl field, "?", menus, busy commands, drawing.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <iterator>
#include <memory>
#include <utility>

#include "app/file_drop.h"
#include "app/picture_view.h"
#include "app/view/form_fun.h"
#include "app_test_support.h"
#include "core/io/output_file.h"
#include "core/model/toolpath_ops.h"
#include "core/text/error.h"

using velkaro::test::WindowFixture;

class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    static QString status(const velkaro::app::TForm1& w) { return w.controls().status->text(); }
    // A Tab focus-out runs the field's exit check. Focus lost to another window would not, as
    // edit39_ignores_a_message_box_taking_the_focus shows.
    static void leave_edit39(velkaro::app::TForm1& w) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.controls().Edit39, &out);
    }

  private slots:
    // English locale, so numbers in fields and messages use a decimal point unless a test sets
    // another.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void opens_with_caption_and_named_controls() {
        WindowFixture f;
        f.start();
        QCOMPARE(f.window->windowTitle(), QString("Velkaro 20141216"));
        const char* names[] = {"Plik1",
                               "Wczytajbmp1",
                               "Zapiszbmp1",
                               "Wczytajstl1",
                               "Importcnc1",
                               "ImportXYZ1",
                               "ImportPLT1",
                               "SaveCNC1",
                               "Finishing1",
                               "Edycja1",
                               "Zamienaskalszaroci1",
                               "Odwrkolory1",
                               "Zamienaczrnobio1",
                               "ConvertnowhiteblackZamienaBWNiebiua1",
                               "Delete1",
                               "Wyostrz1",
                               "ylkokrawdzie1",
                               "Zamiewkafelek1",
                               "Zamienawcinitykafelek1",
                               "Usukolorszary1",
                               "Usuwszystkooprczszarego1",
                               "Usuwybranykolor1",
                               "Usuwybranykolorwewszytkichjasnociach1",
                               "Ustawienia1",
                               "Pomoc2",
                               "Koniec1",
                               "pm",
                               "Gumka1",
                               "rysuj1",
                               "Pobierzkolor1",
                               "EraseselectedcolorUsuwybranykolor1",
                               "ScrollBox1",
                               "Image1",
                               "Image2",
                               "Image3",
                               "Image4",
                               "Image5",
                               "Image6",
                               "Image7",
                               "Image8",
                               "Image9",
                               "Image10",
                               "Image11",
                               "Image12",
                               "Image13",
                               "Image14",
                               "Image15",
                               "Image16",
                               "Image17",
                               "Image18",
                               "ImageFinish",
                               "GroupBox1",
                               "GroupBox2",
                               "Edit39",
                               "Edit45",
                               "Edit51",
                               "Edit52",
                               "Edit53",
                               "e_opis",
                               "Gauge1",
                               "Shape1",
                               "Shape2",
                               "SpeedButton1",
                               "SpeedButton2",
                               "StatusBar1"};
        // Every designer name must be found among the window's children, whether action, menu or
        // widget.
        for (const char* name : names) QVERIFY2(f.window->findChild<QObject*>(name), name);
        // At start the description is read-only and the preview button is disabled. The mm/1pxl
        // field shows its 0.2 default, and Edit52 shows 0 for the empty picture.
        QVERIFY(f.window->controls().e_opis->isReadOnly());
        QVERIFY(!f.window->controls().SpeedButton1->isEnabled());
        QCOMPARE(f.window->findChild<QToolButton*>("Image13")->toolTip(), QString("Convert to g-code 3D"));
        QCOMPARE(f.window->controls().SpeedButton2->toolTip(), QString("Min, Max, Size"));
        QVERIFY(f.window->findChild<QAction*>("Koniec1")->isEnabled());
        QCOMPARE(f.window->controls().Edit39->text(), QString("0.2"));
        QCOMPARE(f.window->controls().Edit52->text(), QString("0"));
    }

    void regional_separator_comes_from_the_locale() {
        // The Polish locale is set only around start, so the window reads its comma separator
        // then. English is restored at once, before any check can fail, so later tests keep it.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        WindowFixture f;
        f.start();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(f.window->job().regional.decimal_separator, ',');
        QCOMPARE(f.window->controls().Edit39->text(), QString("0,2"));
    }

    // The picture is 640 × 480, so the millimetre sizes are 640 × coile by 480 × coile: 0.5 gives
    // 320 × 240 and 0.1 gives 64 × 48. A rejected text keeps 0.2, shown as 128 × 96, and loses the
    // field's white background. Only texts that are not numbers at all write the status message,
    // and under the English locale "0,5" is not a number.
    void edit39_change_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("coile");
        QTest::addColumn<QString>("x_mm");
        QTest::addColumn<QString>("y_mm");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("number");
        QTest::newRow("number") << "0.5" << 0.5 << "320"
                                << "240" << false << true;
        QTest::newRow("extended product") << "0.1" << 0.1 << "64"
                                          << "48" << false << true;
        QTest::newRow("zero is marked and not taken") << "0" << 0.2 << "128"
                                                      << "96" << true << true;
        QTest::newRow("above 100 is marked and not taken") << "100.5" << 0.2 << "128"
                                                           << "96" << true << true;
        QTest::newRow("comma is not the separator") << "0,5" << 0.2 << "128"
                                                    << "96" << true << false;
        QTest::newRow("not a number") << "abc" << 0.2 << "128"
                                      << "96" << true << false;
        QTest::newRow("empty") << "" << 0.2 << "128"
                               << "96" << true << false;
    }

    void edit39_change() {
        QFETCH(QString, text);
        QFETCH(double, coile);
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        // show_sizes runs after the size is set, so Edit52 and Edit53 start from it. The status is
        // cleared so that only this edit's message counts.
        w.job().picture.maxx = 640;
        w.job().picture.maxy = 480;
        w.show_sizes();
        w.controls().status->clear();
        // Setting the text alone runs the change handler; no focus change is needed for coile to
        // update.
        w.controls().Edit39->setText(text);
        QCOMPARE(w.job().params.coile, coile);
        QTEST(w.controls().Edit52->text(), "x_mm");
        QTEST(w.controls().Edit53->text(), "y_mm");
        QFETCH(bool, error);
        QFETCH(bool, number);
        QCOMPARE(w.controls().Edit39->styleSheet().contains("white"), !error);
        QCOMPARE(status(w), number ? QString() : QString("Błąd (error) txt -> number in pxl2mm"));
    }

    // On leaving the field a good value is taken and shown. Zero, negative and above-100 values
    // bring a message and put the previous 0.2 back, while a non-number brings its own message and
    // is left in the field.
    void edit39_exit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("coile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("good") << "0.25" << 0.25 << ""
                              << "0.25";
        QTest::newRow("zero keeps the previous value") << "0" << 0.2 << "Liczba musi być większa od 0"
                                                       << "0.2";
        QTest::newRow("negative") << "-1" << 0.2 << "Liczba musi być większa od 0"
                                  << "0.2";
        QTest::newRow("above 100 keeps the previous value")
            << "99999999999" << 0.2 << "Liczba musi być nie większa niż 100"
            << "0.2";
        QTest::newRow("not a number") << "x" << 0.2 << "Wpisz poprawnie liczbę"
                                      << "x";
    }

    void edit39_exit() {
        QFETCH(QString, text);
        QFETCH(double, coile);
        QFETCH(QString, message);
        WindowFixture f;
        f.start();
        f.window->controls().Edit39->setText(text);
        leave_edit39(*f.window);
        QCOMPARE(f.window->job().params.coile, coile);
        // A bad value brings exactly one message and a good one none.
        QCOMPARE(f.dialogs->messages.size(), message.isEmpty() ? size_t(0) : size_t(1));
        if (!message.isEmpty()) QCOMPARE(f.dialogs->messages.front(), message);
        QTEST(f.window->controls().Edit39->text(), "shown");
    }

    // Focus lost because another window became active, as when a message box opens, must not run
    // the check again.
    void edit39_ignores_a_message_box_taking_the_focus() {
        WindowFixture f;
        f.start();
        f.window->controls().Edit39->setText("x");
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(f.window->controls().Edit39, &out);
        QVERIFY(f.dialogs->messages.empty());
    }

    // With no geometry the bounds keep their reset values, min 100000 and max -100000. Each size
    // is max − min = -200000, and the same text goes to the status bar and the description.
    void bounds_button_shows_the_reset_bounds() {
        WindowFixture f;
        f.start();
        QTest::mouseClick(f.window->controls().SpeedButton2, Qt::LeftButton);
        const QString expected =
            "Min X100000 Y100000 Z100000 Max X-100000 Y-100000 Z-100000 Size X-200000 Y-200000 Z-200000";
        QCOMPARE(status(*f.window), expected);
        QCOMPARE(f.window->controls().e_opis->text(), expected);
    }

    // Values are shown to at most four decimals. 1.23456 becomes 1.2346, the X size 10.5 − 1.23456
    // = 9.26544 becomes 9.2654, and whole values lose their decimals.
    void bounds_button_rounds_to_four_decimals() {
        WindowFixture f;
        f.start();
        auto& g = f.window->job().geometry;
        g.pmin = {1.23456f, 0, -2};
        g.pmax = {10.5f, 20, 0};
        QTest::mouseClick(f.window->controls().SpeedButton2, Qt::LeftButton);
        QCOMPARE(status(*f.window), QString("Min X1.2346 Y0 Z-2 Max X10.5 Y20 Z0 Size X9.2654 Y20 Z2"));
    }

    // With no toolpath points the click sets the 3D window to layers. With three points the next
    // click clears that and sets the track bar's maximum to the last index, 2.
    void preview_button_selects_what_the_3d_window_shows() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        w.ui().enable_preview(true);
        QTest::mouseClick(w.controls().SpeedButton1, Qt::LeftButton);
        QVERIFY(w.job().geometry.p3d_layer);
        w.job().geometry.tabl_cnc.assign(3, velkaro::pkt_cnc{});
        QTest::mouseClick(w.controls().SpeedButton1, Qt::LeftButton);
        QVERIFY(!w.job().geometry.p3d_layer);
        QCOMPARE(w.job().geometry.trackbar.max, 2);
    }

    // The File menu updates its items as it is about to show. With no toolpath and no picture both
    // saves are off; with content each is on exactly when it is built.
    void file_menu_enables_by_content() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        emit w.controls().Plik1->aboutToShow();
        QVERIFY(!w.controls().SaveCNC1->isEnabled());
        QVERIFY(!w.controls().Zapiszbmp1->isEnabled());
        w.job().geometry.tabl_cnc.push_back(velkaro::pkt_cnc{});
        w.job().picture.obraz = velkaro::Bitmap(2, 2);
        emit w.controls().Plik1->aboutToShow();
        QCOMPARE(w.controls().SaveCNC1->isEnabled(), w.is_built(w.controls().SaveCNC1));
        QCOMPARE(w.controls().Zapiszbmp1->isEnabled(), w.is_built(w.controls().Zapiszbmp1));
    }

    // form_activate sets the Edit menu and the g-code 3D button by whether a picture is loaded. An
    // empty picture gives a disabled menu and a forbidden cursor; a 3 × 1 picture gives an enabled
    // menu and a pointing hand.
    void edit_menu_follows_the_picture() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        w.form_activate();
        QVERIFY(!w.controls().Edycja1->menuAction()->isEnabled());
        QCOMPARE(w.findChild<QWidget*>("Image13")->cursor().shape(), Qt::ForbiddenCursor);
        w.job().picture.obraz = velkaro::Bitmap(3, 1);
        w.form_activate();
        QVERIFY(w.controls().Edycja1->menuAction()->isEnabled());
        QCOMPARE(w.findChild<QWidget*>("Image13")->cursor().shape(), Qt::PointingHandCursor);
    }

    // run_command returns false and runs nothing while a command is already running, and it clears
    // busy when the outer one ends.
    void a_second_command_is_refused_while_one_runs() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        bool inner_ran = false, refused = false;
        QVERIFY(w.run_command([&] { refused = !w.run_command([&] { inner_ran = true; }); }));
        QVERIFY(refused);
        QVERIFY(!inner_ran);
        QVERIFY(!w.busy());
    }

    // A durable copy that fails in the background is shown as soon as it fails, or when the
    // command that runs then ends; not held back for the next picture.
    void background_commit_failure_is_shown_at_once() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        ::setenv("VELKARO_THREADS", "2", 1);
        const auto commit_failing = [&](const char* name) {
            auto file = std::make_unique<velkaro::OutputFile>(f.folder() / name);
            file->write("x");
            // A folder in the way: the rename at the end of the commit fails.
            std::filesystem::create_directories(f.folder() / name / "inside");
            velkaro::commit_in_background(std::move(file));
        };
        commit_failing("idle.bmp");
        // With no command running, the failure's message must arrive by itself while QTRY_COMPARE
        // spins the event loop.
        QTRY_COMPARE(f.dialogs->messages.size(), size_t(1));
        QVERIFY(f.dialogs->messages[0].contains("idle.bmp"));
        w.run_command([&] {
            commit_failing("busy.bmp");
            // Waiting for the commits makes sure the failure has already happened before events
            // are processed. The single-message check then shows the message is held until the
            // command ends, not merely not yet failed.
            velkaro::wait_background_commits();
            for (int i = 0; i < 20; ++i) {
                QTest::qWait(5);
                w.ui().process_events();
            }
            QCOMPARE(f.dialogs->messages.size(), size_t(1));  // no message box inside a command
        });
        ::unsetenv("VELKARO_THREADS");
        // The held message is shown once run_command returns.
        QCOMPARE(f.dialogs->messages.size(), size_t(2));
        QVERIFY(f.dialogs->messages[1].contains("busy.bmp"));
    }

    void escape_cancels_a_running_command() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        bool cancelled = false;
        w.run_command([&] {
            // The Escape key is posted, not sent, so it arrives only through process_events. The
            // loop gives up after 200 × 5 ms = 1 s.
            QApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            for (int i = 0; i < 200 && !cancelled; ++i) {
                QTest::qWait(5);
                cancelled = w.ui().process_events();
            }
        });
        QVERIFY(cancelled);
        // After the cancel, either no further cancel is reported or the command has already ended.
        QVERIFY(!w.ui().process_events() || !w.busy());
    }

    void escape_in_a_dialog_of_the_command_does_not_cancel_it() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        bool cancelled = true;
        w.run_command([&] {
            // A modal dialog opened by the command takes Escape to close itself, and the command
            // must not see that as a cancel.
            QDialog dialog(&w);
            dialog.setModal(true);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::keyClick(&dialog, Qt::Key_Escape);
            cancelled = w.ui().cancel_requested();
        });
        QVERIFY(!cancelled);
    }

    // Calling process_events back to back must still deliver a zero-delay timer within 2 s, so
    // repeated calls cannot keep the queue from being served.
    void a_tight_loop_of_event_checks_still_lets_the_window_work() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        w.run_command([&] {
            bool delivered = false;
            QTimer::singleShot(0, &w, [&] { delivered = true; });
            QElapsedTimer spent;
            spent.start();
            while (!delivered && spent.elapsed() < 2000) w.ui().process_events();
            QVERIFY(delivered);
        });
    }

    void a_command_error_is_reported_and_ends_the_command() {
        WindowFixture f;
        f.start();
        // A velkaro::Error thrown inside the command is caught by run_command, its text shown as
        // one message box, and busy cleared.
        f.window->run_command([] { throw velkaro::Error("Cannot open file x"); });
        QCOMPARE(f.dialogs->messages.size(), size_t(1));
        QCOMPARE(f.dialogs->messages.front(), QString("Cannot open file x"));
        QVERIFY(!f.window->busy());
    }

    void gauge_never_turns_into_a_busy_indicator() {
        WindowFixture f;
        f.start();
        // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator, so a zero
        // maximum must end up positive.
        f.window->ui().gauge_max(0);
        f.window->ui().gauge_pos(0);
        QVERIFY(f.window->controls().Gauge1->maximum() > 0);
    }

    // Koniec1 empties the toolpath and mesh tables and hides the window.
    void exit_empties_the_tables_and_closes() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.job().geometry.tabl_cnc.push_back(velkaro::pkt_cnc{});
        w.job().geometry.tabltrk.push_back(velkaro::vertstlv{});
        w.findChild<QAction*>("Koniec1")->trigger();
        QVERIFY(w.job().geometry.tabl_cnc.empty());
        QVERIFY(w.job().geometry.tabltrk.empty());
        QVERIFY(!w.isVisible());
    }

    void closing_during_a_command_cancels_it_and_closes_after_it() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.job().geometry.tabl_cnc.push_back(velkaro::pkt_cnc{});
        bool visible_inside = false, cancelled = false;
        // Exit inside a command only asks it to cancel. The window stays visible and the tables
        // untouched until the command returns, and then the window closes.
        w.run_command([&] {
            w.findChild<QAction*>("Koniec1")->trigger();
            visible_inside = w.isVisible();
            cancelled = w.ui().cancel_requested();
        });
        QVERIFY(visible_inside);
        QVERIFY(cancelled);
        QCOMPARE(w.job().geometry.tabl_cnc.size(), size_t(1));  // the running command still had them
        QVERIFY(!w.isVisible());
    }

    void main_and_functions_windows_stay_usable_at_their_smallest_size() {
        WindowFixture f;
        f.start();
        for (QWidget* window :
             {static_cast<QWidget*>(f.window.get()), static_cast<QWidget*>(&f.window->form_fun())}) {
            // clipped_at_minimum describes what is cut off at the window's minimum size, and an
            // empty text means nothing is.
            const QString clipped = velkaro::test::clipped_at_minimum(*window);
            QVERIFY2(clipped.isEmpty(), qPrintable(window->objectName() + " " + clipped));
        }
        // The functions window's fields show a whole coordinate, not a sliver of it.
        const auto& fun = f.window->form_fun().controls();
        // Each coordinate field must be at least as wide as "-1234.567" in its own font.
        for (QLineEdit* field : {fun.LabeledEdit1, fun.LabeledEdit2, fun.LabeledEdit3, fun.LabeledEdit4,
                                 fun.LabeledEdit5, fun.LabeledEdit6})
            QVERIFY2(field->width() >= field->fontMetrics().horizontalAdvance("-1234.567"),
                     qPrintable(field->objectName()));
        // The functions window is closed so it does not stay open after the test.
        f.window->form_fun().close();
    }

    void a_control_never_built_fails_loudly() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        // wire and is_built throw std::logic_error for a null control instead of acting on it.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, w.wire(static_cast<QAction*>(nullptr), [] {}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, (void)w.is_built(static_cast<QToolButton*>(nullptr)));
        // Every kind of file a drop opens names a menu item the window has.
        for (const char* file : {"a.bmp", "a.gif", "a.cnc", "a.plt", "a.xyz", "a.stl"})
            QVERIFY2(w.controls().*velkaro::app::drop_command(file), file);
    }

    // The builder fills every member, each with the designer name tests and language files use.
    void every_typed_control_is_built_with_its_name() {
        WindowFixture f;
        f.start();
        const velkaro::app::MainControls& c = f.window->controls();
// CONTROL pairs a member's value with its name spelled as written, so each object name must equal
// its member name. The status bar is the one member named differently, StatusBar1.
#define CONTROL(member) std::pair<const QObject*, const char*>(c.member, #member)
        const std::pair<const QObject*, const char*> controls[] = {
            CONTROL(Plik1),
            CONTROL(Wczytajbmp1),
            CONTROL(Zapiszbmp1),
            CONTROL(Wczytajstl1),
            CONTROL(Importcnc1),
            CONTROL(ImportXYZ1),
            CONTROL(ImportPLT1),
            CONTROL(SaveCNC1),
            CONTROL(Roughing1),
            CONTROL(Finishing1),
            CONTROL(Edycja1),
            CONTROL(Cofnij1),
            CONTROL(Zamienaskalszaroci1),
            CONTROL(Odwrkolory1),
            CONTROL(Zamienaczrnobio1),
            CONTROL(ConvertnowhiteblackZamienaBWNiebiua1),
            CONTROL(Delete1),
            CONTROL(Wyostrz1),
            CONTROL(ylkokrawdzie1),
            CONTROL(Zamiewkafelek1),
            CONTROL(Zamienawcinitykafelek1),
            CONTROL(Usukolorszary1),
            CONTROL(Usuwszystkooprczszarego1),
            CONTROL(Usuwybranykolor1),
            CONTROL(Usuwybranykolorwewszytkichjasnociach1),
            CONTROL(Ustawienia1),
            CONTROL(Pomoc2),
            CONTROL(Koniec1),
            CONTROL(pm),
            CONTROL(Gumka1),
            CONTROL(rysuj1),
            CONTROL(Pobierzkolor1),
            CONTROL(EraseselectedcolorUsuwybranykolor1),
            CONTROL(Image2),
            CONTROL(Image3),
            CONTROL(Image4),
            CONTROL(Image5),
            CONTROL(Image6),
            CONTROL(Image7),
            CONTROL(Image8),
            CONTROL(Image9),
            CONTROL(Image10),
            CONTROL(Image11),
            CONTROL(Image12),
            CONTROL(Image13),
            CONTROL(Image14),
            CONTROL(ImageRough),
            CONTROL(Image15),
            CONTROL(Image16),
            CONTROL(Image17),
            CONTROL(Image18),
            CONTROL(ImageFinish),
            CONTROL(ScrollBox1),
            CONTROL(Image1),
            CONTROL(Edit39),
            CONTROL(Edit45),
            CONTROL(Edit51),
            CONTROL(Edit52),
            CONTROL(Edit53),
            CONTROL(e_opis),
            CONTROL(Gauge1),
            CONTROL(Shape1),
            CONTROL(Shape2),
            CONTROL(SpeedButton1),
            CONTROL(SpeedButton2),
            {c.status, "StatusBar1"},
            CONTROL(ButtonCancel),
        };
#undef CONTROL
        // Every member is a pointer: a member added to the struct and not to this list fails here.
        static_assert(sizeof(velkaro::app::MainControls) == std::size(controls) * sizeof(void*));
        // Each pointer must be set and must carry its designer name.
        for (const auto& [control, name] : controls) {
            QVERIFY2(control, name);
            QCOMPARE(control->objectName(), QString(name));
        }
    }

    void window_renders_with_its_designed_size() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Both the shown width and the minimum width must reach the designed 857 pixels.
        QVERIFY(w.width() >= 857);
        QVERIFY(w.minimumWidth() >= 857);
        const QImage shot = w.grab().toImage();
        QVERIFY(!shot.isNull());
        // The grab is sampled every 7 pixels in both directions. Any pixel differing from the
        // top-left one shows the window drew more than one flat colour.
        const QRgb first = shot.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < shot.height() && !varied; y += 7)
            for (int x = 0; x < shot.width() && !varied; x += 7) varied = shot.pixel(x, y) != first;
        QVERIFY(varied);
    }
};

VELKARO_WINDOW_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
