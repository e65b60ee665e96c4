// The commands wired onto the main window: their dialogs, what they change and what they show.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <fstream>

#include "app/picture_view.h"
#include "app/view/form_3d.h"
#include "app_test_support.h"
#include "core/io/file_io.h"
#include "core/picture/bmp.h"
#include "core/settings/startup.h"
#include "core/text/error.h"

using velkaro::Bitmap;
using velkaro::test::WindowFixture;

namespace {

// A 40 × 30 white picture with a black 10 × 10 square in it.
Bitmap square_picture() {
    Bitmap b(40, 30, velkaro::kWhite);
    // The black square covers columns and rows 10 to 19, so pixel (15, 15) lies inside it and the
    // corners stay white.
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) b.set_pixel(x, y, velkaro::kBlack);
    return b;
}

// A QAction of the name is tried first, then a tool button of that name. A failed QVERIFY2 returns
// from this helper only: the calling test carries on but is already marked as failed.
void click(velkaro::app::TForm1& w, const char* name) {
    if (auto* action = w.findChild<QAction*>(name)) {
        QVERIFY2(action->isEnabled(), name);
        action->trigger();
    } else {
        auto* button = w.findChild<QToolButton*>(name);
        QVERIFY2(button && button->isEnabled(), name);
        button->click();
    }
}

}  // namespace

// Each slot builds its own WindowFixture, so every test starts a new window in a new temporary
// folder with an empty answer queue.
class CommandsTest : public QObject {
    Q_OBJECT

  private:
    // Starts a window and opens a picture through the "Open picture" tool image.
    static void start_with_picture(WindowFixture& f, const std::string& name = "face.bmp") {
        // The window is started before the picture is written, and the test does not create the
        // import folder itself. The answer is queued before the click because the open dialog
        // takes it from the front of the queue.
        f.start();
        const auto file = f.folder() / "import" / name;
        velkaro::write_bmp(square_picture(), file);
        f.dialogs->answers.push_back(file);
        click(*f.window, "Image11");
    }

  private slots:
    // Fields and status texts are compared with fixed English strings, so the default locale is
    // pinned for every slot.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void open_picture_shows_it_and_its_sizes() {
        WindowFixture f;
        start_with_picture(f);
        auto& w = *f.window;
        // The open dialog is the only dialog asked so far, so the front request is its own.
        const auto& request = f.dialogs->requests.front();
        QCOMPARE(velkaro::app::to_path(request.start_folder), f.folder() / "import");
        QCOMPARE(request.default_ext, QString("bmp"));
        QVERIFY(request.filter.startsWith(
            "Obsługiwane|*.bmp;*.jpg;*.tif;*.png;*.wmf;*.ico;*.jpeg;*.jpe;*.jfif;*.gif|"));
        QCOMPARE(w.controls().Edit45->text(), QString("40"));
        QCOMPARE(w.controls().Edit51->text(), QString("30"));
        QCOMPARE(w.controls().Edit52->text(), QString("8"));
        QCOMPARE(w.controls().Edit53->text(), QString("6"));
        QCOMPARE(w.controls().Image1->size(), QSize(40, 30));
        QCOMPARE(w.controls().Image1->image().pixel(15, 15), qRgb(0, 0, 0));
        // Only the start of the title and description is checked; the file name follows the fixed
        // prefix.
        QVERIFY(w.windowTitle().startsWith("Velkaro 20141216 file:face.bmp"));
        QVERIFY(w.controls().e_opis->text().startsWith("File: face.bmp"));
        QVERIFY(w.controls().Edycja1->menuAction()->isEnabled());
        QVERIFY(w.controls().SpeedButton1->isEnabled());
    }

    // With no queued answer the scripted dialog returns an empty path, which the command takes as
    // a cancel. So the picture width stays 0, the edit menu stays disabled and the title has no
    // file part.
    void cancelled_open_changes_nothing() {
        WindowFixture f;
        f.start();
        click(*f.window, "Wczytajbmp1");
        QCOMPARE(f.window->job().picture.maxx, 0);
        QVERIFY(!f.window->controls().Edycja1->menuAction()->isEnabled());
        QCOMPARE(f.window->windowTitle(), QString("Velkaro 20141216"));
    }

    // The file starts with "BM" but is not a picture. The load must report one message and leave
    // the 40-pixel-wide picture, with its width field, as it was.
    void a_picture_that_does_not_load_keeps_the_old_one() {
        WindowFixture f;
        start_with_picture(f);
        const auto bad = f.folder() / "import" / "broken.bmp";
        std::ofstream(bad, std::ios::binary) << "BM not a picture";
        f.dialogs->answers.push_back(bad);
        click(*f.window, "Image11");
        QCOMPARE(f.dialogs->messages.size(), size_t(1));
        QCOMPARE(f.window->job().picture.maxx, 40);
        QCOMPARE(f.window->controls().Edit45->text(), QString("40"));
    }

    void save_bmp_proposes_the_picture_name_and_writes_the_edited_picture() {
        WindowFixture f;
        start_with_picture(f);
        auto& w = *f.window;
        // The pixel is changed in memory only, so an equal read-back proves that the edited
        // picture is written, not the file that was opened.
        w.job().picture.obraz.set_pixel(0, 0, velkaro::rgb(255, 0, 0));
        // File menu items are enabled only when the menu is about to show (see the last slot), so
        // the signal is sent before the save item is clicked.
        emit w.controls().Plik1->aboutToShow();
        const auto target = f.folder() / "saved.bmp";
        f.dialogs->answers.push_back(target);
        click(w, "Zapiszbmp1");
        // The proposal is the opened picture's full name with "n.bmp" added, in the import folder,
        // whatever folder the answer names.
        QCOMPARE(velkaro::app::to_path(f.dialogs->requests.back().proposed_name),
                 f.folder() / "import" / "face.bmpn.bmp");
        QCOMPARE(velkaro::read_bmp(velkaro::read_file(target)), w.job().picture.obraz);
    }

    void relief_3d_writes_the_file_remembers_the_folder_and_prepares_the_view() {
        WindowFixture f;
        start_with_picture(f);
        auto& w = *f.window;
        const auto out_folder = f.folder() / "out";
        std::filesystem::create_directories(out_folder);
        f.dialogs->answers.push_back(out_folder / "face.cnc");
        click(w, "Image13");
        const auto& request = f.dialogs->requests.back();
        // The proposal goes to the CNC folder even though the answer points to "out". The answer's
        // folder then becomes katdane and is saved in kyv.ini.
        QCOMPARE(velkaro::app::to_path(request.proposed_name), f.folder() / "CNC" / "face.cnc");
        QVERIFY(std::filesystem::file_size(out_folder / "face.cnc") > 0);
        QCOMPARE(w.job().folders.katdane, velkaro::katalog_programu(out_folder));
        QVERIFY(velkaro::read_file(f.folder() / "kyv.ini").find(velkaro::katalog_programu(out_folder)) !=
                std::string::npos);
        QVERIFY(!w.job().geometry.tabl_cnc.empty());
        // The trackbar's maximum is the last index of the toolpath: a path of N points gives N -
        // 1.
        QCOMPARE(w.job().geometry.trackbar.max, int(w.job().geometry.tabl_cnc.size()) - 1);
        QVERIFY(f.dialogs->messages.empty());
    }

    void roughing_proposes_its_name_and_writes_or_says_why_not() {
        WindowFixture f;
        start_with_picture(f);
        auto& w = *f.window;
        // A flat 1 mm cutter is small enough to fit the square, so the first run writes a file
        // whose header names that cutter.
        w.job().params.rough_tool = velkaro::CutterChoice{velkaro::ToolShape::flat, 1, 90};
        const auto out_folder = f.folder() / "out";
        std::filesystem::create_directories(out_folder);
        f.dialogs->answers.push_back(out_folder / "face_rough.cnc");
        click(w, "ImageRough");
        QCOMPARE(velkaro::app::to_path(f.dialogs->requests.back().proposed_name),
                 f.folder() / "CNC" / "face_rough.cnc");
        QVERIFY(velkaro::read_file(out_folder / "face_rough.cnc").find("; roughing cutter: flat 1 mm") !=
                std::string::npos);
        QCOMPARE(w.job().folders.katdane, velkaro::katalog_programu(out_folder));
        QVERIFY(f.dialogs->messages.empty());

        // Esc stops it and keeps the earlier file; the menu item runs the same command.
        const auto target = f.folder() / "kept_rough.cnc";
        std::ofstream(target, std::ios::binary) << "old";
        f.dialogs->answers.push_back(target);
        // Posted before the click, the key press waits in the event queue until the command pumps
        // events, so Esc lands while the command is already running.
        QApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        click(w, "Roughing1");
        QCOMPARE(velkaro::read_file(target), std::string("old"));
        QCOMPARE(w.controls().status->text(), QString("Cancelled"));

        // The default 6 mm cutter fits nowhere in the 2 mm square: a message, no file.
        w.job().params.rough_tool = velkaro::CutterChoice{};
        f.dialogs->answers.push_back(out_folder / "none_rough.cnc");
        click(w, "ImageRough");
        QVERIFY(!std::filesystem::exists(out_folder / "none_rough.cnc"));
        QVERIFY(!f.dialogs->messages.empty());
        QVERIFY(f.dialogs->messages.back().contains("Nothing to rough"));
    }

    // Escape arrives during the run, as in the roughing slot. The file written earlier under the
    // chosen name must keep its old content.
    void escape_stops_the_relief_and_keeps_the_earlier_file() {
        WindowFixture f;
        start_with_picture(f);
        auto& w = *f.window;
        const auto target = f.folder() / "face.cnc";
        std::ofstream(target, std::ios::binary) << "old";
        f.dialogs->answers.push_back(target);
        QApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        click(w, "Image13");
        QCOMPARE(velkaro::read_file(target), std::string("old"));
        // A cancel is the user's own choice: a status text, no message box.
        QVERIFY(f.dialogs->messages.empty());
        QCOMPARE(w.controls().status->text(), QString("Cancelled"));
        QVERIFY(!w.busy());
    }

    void a_running_command_shows_busy_and_its_cancel_button_stops_it() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        auto* cancel = w.controls().ButtonCancel;
        QVERIFY(cancel->isHidden());
        // The gauge is set to its maximum first, so reading 0 inside the command proves
        // run_command resets it.
        w.controls().Gauge1->setValue(w.controls().Gauge1->maximum());
        bool stopped = false;
        // The body runs while the command is busy: the cancel button is shown and the busy cursor
        // is set. process_events reports the click as a stop, and the body throws Cancelled as a
        // real command would. Afterwards run_command must show "Cancelled", hide the button and
        // remove the override cursor.
        w.run_command([&] {
            QVERIFY(!cancel->isHidden());
            QCOMPARE(w.controls().Gauge1->value(), 0);  // no stale figure of an earlier command
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
            cancel->click();
            stopped = w.ui().process_events();
            if (stopped) throw velkaro::Cancelled();
        });
        QVERIFY(stopped);
        QCOMPARE(w.controls().status->text(), QString("Cancelled"));
        QVERIFY(cancel->isHidden());
        QVERIFY(!QApplication::overrideCursor());
    }

    void relief_25d_proposes_its_own_name_and_keeps_the_settings_file() {
        WindowFixture f;
        start_with_picture(f);
        // kyv.ini is read before the command and compared after it. The byte-for-byte equality
        // shows that the 2.5D relief does not store its folder, unlike the 3D relief.
        const std::string ini = velkaro::read_file(f.folder() / "kyv.ini");
        f.dialogs->answers.push_back(f.folder() / "face.25d.cnc");
        click(*f.window, "Image14");
        QCOMPARE(velkaro::app::to_path(f.dialogs->requests.back().proposed_name),
                 f.folder() / "CNC" / "face.25d.cnc");
        QVERIFY(std::filesystem::exists(f.folder() / "face.25d.cnc"));
        QCOMPARE(velkaro::read_file(f.folder() / "kyv.ini"), ini);
    }

    void finishing_proposes_its_own_name_and_makes_the_toolpath() {
        WindowFixture f;
        start_with_picture(f);
        f.dialogs->answers.push_back(f.folder() / "face_finish.cnc");
        click(*f.window, "ImageFinish");
        QCOMPARE(velkaro::app::to_path(f.dialogs->requests.back().proposed_name),
                 f.folder() / "CNC" / "face_finish.cnc");
        const std::string text = velkaro::read_file(f.folder() / "face_finish.cnc");
        QVERIFY(text.find("; finishing cutter: ") != std::string::npos);
        const auto& g = f.window->job().geometry;
        QVERIFY(!g.tabl_cnc.empty());
        // The finishing file header names its cutter, and the toolpath it leaves behind is marked
        // as a known program.
        QVERIFY(g.program.known);
    }

    void relief_without_a_picture_asks_nothing_but_says_to_load_one() {
        WindowFixture f;
        f.start();
        auto& g = f.window->job().geometry;
        // The bounds are set to a non-default value, so finding 100000 afterwards shows that the
        // command reset them before stopping for the missing picture.
        g.pmin = {1, 2, 3};
        // Both relief buttons must stop before any dialog: the request list stays empty and the 3D
        // view stays closed.
        for (const char* button : {"Image13", "Image14"}) {
            click(*f.window, button);
            QVERIFY(f.dialogs->requests.empty());
            QCOMPARE(g.pmin.x, 100000.0f);
            QCOMPARE(f.window->controls().status->text(), QString("load a picture first"));
            QVERIFY(!f.window->form_3d().isVisible());
        }
    }

    void a_failed_relief_write_opens_no_view_and_keeps_the_folder() {
        WindowFixture f;
        start_with_picture(f);
        auto& w = *f.window;
        // A first relief: a toolpath and its bounds, the view closed again.
        f.dialogs->answers.push_back(f.folder() / "CNC" / "first.cnc");
        click(w, "Image13");
        QVERIFY(w.form_3d().isVisible());
        w.form_3d().close();
        const velkaro::Geometry before = w.job().geometry;
        const std::string katdane = w.job().folders.katdane;
        // The "missing" folder is never created, so writing there fails. One message is expected,
        // and katdane, kyv.ini and the bounds must all keep the values from the first relief.
        f.dialogs->answers.push_back(f.folder() / "missing" / "face.cnc");
        click(w, "Image13");
        QCOMPARE(f.dialogs->messages.size(), size_t(1));
        QVERIFY(!w.form_3d().isVisible());
        QCOMPARE(w.job().folders.katdane, katdane);
        QVERIFY(velkaro::read_file(f.folder() / "kyv.ini").find("missing") == std::string::npos);
        QCOMPARE(w.job().geometry.pmin, before.pmin);
        QCOMPARE(w.job().geometry.pmax, before.pmax);
    }

    void a_failed_mesh_write_keeps_the_folders() {
        WindowFixture f;
        start_with_picture(f);
        auto& w = *f.window;
        const velkaro::Folders before = w.job().folders;
        // Each of the three mesh buttons takes its own queued answer in the missing folder. Each
        // failure adds one message, so three in all, and none of the three mesh folders may
        // change.
        for (const char* button : {"Image16", "Image17", "Image15"}) {
            f.dialogs->answers.push_back(f.folder() / "missing" / "face.out");
            click(w, button);
            QCOMPARE(w.job().folders.katply, before.katply);
            QCOMPARE(w.job().folders.katstl, before.katstl);
            QCOMPARE(w.job().folders.katxyz, before.katxyz);
            QVERIFY2(!w.form_3d().isVisible(), button);
        }
        QCOMPARE(f.dialogs->messages.size(), size_t(3));
        QVERIFY(velkaro::read_file(f.folder() / "kyv.ini").find("missing") == std::string::npos);
    }

    void export_and_import_cnc_round_trip() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        // Two points: one at depth -0.5 after the approach, then one at 0 with a different third
        // field.
        w.job().geometry.tabl_cnc = {{{1, 2, -0.5f}, 2, 400}, {{3, 4, 0}, 1, 400}};
        emit w.controls().Plik1->aboutToShow();
        const auto file = f.folder() / "CNC" / "dump.cnc";
        f.dialogs->answers.push_back(file);
        click(w, "SaveCNC1");
        QCOMPARE(velkaro::app::to_path(f.dialogs->requests.back().start_folder), f.folder() / "CNC");
        // Only the last path section of the proposal is checked; it reads "cnc".
        QCOMPARE(f.dialogs->requests.back().proposed_name.section('/', -1), QString("cnc"));
        // The expected text uses CRLF line ends: units, absolute mode, the feed, a lift to Z2, a
        // rapid to the first point, the two points, and a final lift.
        QCOMPARE(velkaro::read_file(file), std::string("G21\r\nG90\r\nF400\r\nG00 Z2\r\nG00 x1 y2\r\n"
                                                       "G01 x1 y2 z-0.5\r\nG00 x3 y4 z0\r\nG00 Z2\r\n"));

        // The toolpath is emptied before the import, so its size afterwards counts only what was
        // read from the file.
        w.job().geometry.tabl_cnc.clear();
        f.dialogs->answers.push_back(file);
        click(w, "Importcnc1");
        QCOMPARE(velkaro::app::to_path(f.dialogs->requests.back().start_folder), f.folder() / "CNC");
        // The points, the lift before and after them and the approach above the first.
        QCOMPARE(w.job().geometry.tabl_cnc.size(), size_t(5));
        // The 2.5 mm plunge now runs at the file's feed (F400): about 0.4 s with the rapids.
        QCOMPARE(w.controls().e_opis->text(), QString("OK\nMachining time \u2248 1 s"));
        // Both lines show: the field is as high as two lines of its font.
        const velkaro::app::InfoField* opis = w.controls().e_opis;
        QVERIFY(opis->viewport()->height() >= 2 * opis->fontMetrics().lineSpacing());
    }

    void import_dialog_offers_every_gcode_name_in_both_gcode_groups() {
        WindowFixture f;
        f.start();
        click(*f.window, "Importcnc1");  // cancelled
        // dialog_filter turns the request's filter into Qt's ";;"-separated groups. Groups 0 and 2
        // are the two that list the g-code patterns.
        const QStringList groups = velkaro::app::dialog_filter(f.dialogs->requests.back().filter).split(";;");
        for (const qsizetype group : {0, 2}) {
            const QString entry = groups.value(group);
            // The patterns are the space-separated words between the first '(' and the closing ')'
            // of the group entry.
            const QStringList patterns =
                entry.mid(entry.indexOf('(') + 1).chopped(1).split(' ', Qt::SkipEmptyParts);
            // Wildcard matching here is case-sensitive, so "a.NC" and "a.TAP" pass only if the
            // group lists upper-case patterns as well.
            for (const char* name : {"a.cnc", "a.nc", "a.NC", "a.ngc", "a.gcode", "a.tap", "a.TAP"}) {
                const bool offered = std::any_of(patterns.begin(), patterns.end(), [&](const QString& p) {
                    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(p))
                        .match(name)
                        .hasMatch();
                });
                QVERIFY2(offered, qPrintable(entry + " hides " + name));
            }
        }
    }

    void stl_export_saves_its_folder_and_import_reads_it_back() {
        WindowFixture f;
        start_with_picture(f);
        auto& w = *f.window;
        const auto folder = f.folder() / "meshes";
        std::filesystem::create_directories(folder);
        f.dialogs->answers.push_back(folder / "face.stl");
        click(w, "Image17");
        // Like the relief, the STL export proposes a name in the program's own stl folder, then
        // remembers the folder that was actually chosen.
        QCOMPARE(velkaro::app::to_path(f.dialogs->requests.back().proposed_name),
                 f.folder() / "stl" / "face.stl");
        QCOMPARE(w.job().folders.katstl, velkaro::katalog_programu(folder));

        // The same file is queued for the import, so the triangles read back come from the export
        // just made.
        f.dialogs->answers.push_back(folder / "face.stl");
        click(w, "Wczytajstl1");
        QVERIFY(!w.job().geometry.tabltrk.empty());
        QVERIFY(f.dialogs->messages.empty());
    }

    void refused_stl_leaves_the_status_as_it_was() {
        WindowFixture f;
        start_with_picture(f);
        auto& w = *f.window;
        const QString opis = w.controls().e_opis->text();
        const QString status = w.controls().status->text();
        const auto file = f.folder() / "stl" / "bad.stl";
        // The text starts like an ASCII STL but the facet line has no valid normal. One message is
        // expected, and the description and status must keep their old texts.
        std::ofstream(file, std::ios::binary) << "solid header\nline two\nline three\nfacet normal x\n";
        f.dialogs->answers.push_back(file);
        click(w, "Wczytajstl1");
        QCOMPARE(f.dialogs->messages.size(), size_t(1));
        QCOMPARE(w.controls().e_opis->text(), opis);
        QCOMPARE(w.controls().status->text(), status);
    }

    void contour_tool_traces_the_picture_into_the_toolpath() {
        WindowFixture f;
        start_with_picture(f);
        auto& w = *f.window;
        // The contour tool asks no dialog; it only has to fill the toolpath and leave the window
        // idle.
        click(w, "Image9");
        QVERIFY(!w.job().geometry.tabl_cnc.empty());
        QVERIFY(!w.busy());
    }

    void black_area_tool_and_border_item_fill_the_toolpath() {
        WindowFixture f;
        start_with_picture(f);
        auto& w = *f.window;
        w.job().params.srfreza = 1;  // a cutter of 5 pixels fits the 10-pixel square
        click(w, "Image18");
        QVERIFY(!w.job().geometry.tabl_cnc.empty());
        QVERIFY(f.dialogs->messages.size() <= 1);  // the "Time: ..." note, when the core shows one
        w.job().geometry.tabl_cnc.clear();
        // The toolpath is cleared between the two, so the border menu item has to fill it again on
        // its own.
        click(w, "ylkokrawdzie1");
        QVERIFY(!w.job().geometry.tabl_cnc.empty());
    }

    void plotter_and_point_imports_open_in_their_folders() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        const auto plt = f.folder() / "plt" / "a.plt";
        // A short plotter file: pen up at the origin, two pen-down strokes, then pen up. After the
        // import the picture name holds the plotter file's path.
        std::ofstream(plt, std::ios::binary) << "IN;PU0,0;PD400,0;PD400,400;PU;";
        f.dialogs->answers.push_back(plt);
        click(w, "ImportPLT1");
        QCOMPARE(velkaro::app::to_path(f.dialogs->requests.back().start_folder), f.folder() / "plt");
        QCOMPARE(f.dialogs->requests.back().default_ext, QString("plt"));
        QVERIFY(!w.job().geometry.tabl_cnc.empty());
        QCOMPARE(w.job().picture.naplbmp, plt.string());

        const auto xyz = f.folder() / "xyz" / "p.xyz";
        // Two CRLF lines of three numbers each give two points.
        std::ofstream(xyz, std::ios::binary) << "1 2 3\r\n4 5 6\r\n";
        f.dialogs->answers.push_back(xyz);
        click(w, "ImportXYZ1");
        QCOMPARE(velkaro::app::to_path(f.dialogs->requests.back().start_folder), f.folder() / "xyz");
        QCOMPARE(w.job().geometry.tabl_plt3d.size(), size_t(2));
        QVERIFY(f.dialogs->messages.empty());
    }

    void file_menu_items_follow_content_once_built() {
        WindowFixture f;
        f.start();
        auto& w = *f.window;
        // Both file menu items exist from the start, before the menu is ever opened.
        QVERIFY(w.is_built(w.controls().SaveCNC1));
        QVERIFY(w.is_built(w.controls().Zapiszbmp1));
        // With no toolpath and no picture, both items are disabled when the menu is about to show.
        emit w.controls().Plik1->aboutToShow();
        QVERIFY(!w.controls().SaveCNC1->isEnabled());
        QVERIFY(!w.controls().Zapiszbmp1->isEnabled());
        // One empty point and a 1 × 1 picture are enough content to enable both items the next
        // time the menu shows.
        w.job().geometry.tabl_cnc.push_back(velkaro::pkt_cnc{});
        w.job().picture.obraz = Bitmap(1, 1);
        emit w.controls().Plik1->aboutToShow();
        QVERIFY(w.controls().SaveCNC1->isEnabled());
        QVERIFY(w.controls().Zapiszbmp1->isEnabled());
    }
};

// The macro sets the OpenGL surface format before QApplication and pins 96 dpi, so sizes match
// across machines.
VELKARO_WINDOW_TEST_MAIN(CommandsTest)
#include "commands_test.moc"
