// Start-up in an empty program folder and the first activation: folders, kyv.ini, language, codes.
#include "core/settings/startup.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "app_test_support.h"

using velkaro::test::WindowFixture;

namespace {

// Reads the whole file in binary mode, so the CRLF line ends written by the program stay in the
// string that is compared.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates the parent folders first, so a file such as lang/en.lng can be put into a fresh fixture
// folder before the program starts; binary mode keeps the CRLF line ends exactly as the callers
// write them.
void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    // Fixes the default locale to US English, so the expected texts do not depend on the locale of
    // the machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void first_start_creates_the_folders_and_the_settings_file() {
        WindowFixture f;
        f.start();
        for (const char* name : {"CNC", "import", "lang", "xyz", "ply", "stl", "plt"})
            QVERIFY2(std::filesystem::is_directory(f.folder() / name), name);
        // Keeps the first settings file so that the second start below can be checked to leave it
        // byte for byte unchanged.
        const std::string ini = contents(f.folder() / "kyv.ini");
        QVERIFY(ini.find("plotter_unit=1016\r\n") != std::string::npos);
        QCOMPARE(f.window->job().folders.katgl, velkaro::katalog_programu(f.folder()));

        // Destroying the window before starting again makes the second start run on a folder that
        // already holds kyv.ini and every subfolder.
        f.window.reset();
        f.start();
        QCOMPARE(contents(f.folder() / "kyv.ini"), ini);
    }

    void missing_language_file_is_reported_and_captions_stay_polish() {
        WindowFixture f;
        f.start();
        // With no lang/en.lng in the fresh folder, the activation is expected to report exactly
        // one message naming that path and to leave the built-in captions in place.
        f.window->form_activate();
        QCOMPARE(f.dialogs->messages.size(), size_t(1));
        QVERIFY(f.dialogs->messages.front().startsWith("No found file "));
        QVERIFY(f.dialogs->messages.front().endsWith("/lang/en.lng"));
        QCOMPARE(f.window->controls().Plik1->title(), QString("Plik (file)"));
        QCOMPARE(f.window->windowTitle(), QString("Velkaro 20141216"));
    }

    void first_activation_applies_the_language_file_once() {
        WindowFixture f;
        write(f.folder() / "lang" / "en.lng", "[pages]\r\nmainwindow=Relief maker\r\nobitmap=Picture\r\n");
        f.start();
        f.window->form_activate();
        QVERIFY(f.dialogs->messages.empty());
        QCOMPARE(f.window->windowTitle(), QString("Relief maker 20141216"));
        QCOMPARE(f.window->controls().Plik1->title(), QString("File"));
        QCOMPARE(f.window->findChild<QAction*>("Koniec1")->text(), QString("Quit"));
        QCOMPARE(f.window->findChild<QGroupBox*>("GroupBox1")->title(), QString("Picture"));
        QCOMPARE(f.window->findChild<QToolButton*>("Image14")->toolTip(),
                 QString("Export BMP -> G-CODE 2.5D"));
        QCOMPARE(f.window->controls().SpeedButton1->text(), QString("3D preview"));

        // A second activation must not apply the language file again: a title changed in between
        // survives it.
        f.window->setWindowTitle("changed");
        f.window->form_activate();
        QCOMPARE(f.window->windowTitle(), QString("changed"));
    }

    void first_activation_loads_the_code_lists() {
        WindowFixture f;
        write(f.folder() / "txt_start.txt", "G21\r\nG90\r\n");
        write(f.folder() / "txt_stop.txt", "M5\n");
        f.start();
        // The code lists stay empty after start and are filled on activation; txt_start.txt uses
        // CRLF and txt_stop.txt bare LF, and both must split into lines with no line ends left.
        QVERIFY(f.window->job().start_codes.empty());
        f.window->form_activate();
        QCOMPARE(f.window->job().start_codes, (std::vector<std::string>{"G21", "G90"}));
        QCOMPARE(f.window->job().stop_codes, (std::vector<std::string>{"M5"}));
    }

    void first_showing_runs_the_first_activation() {
        // Other test programs may hold the display's focus, so only the showing is relied on.
        WindowFixture f;
        write(f.folder() / "lang" / "en.lng", "[pages]\r\nmainwindow=Shown\r\n");
        f.start();
        // Showing the window is expected to run the first activation; QTRY_COMPARE keeps the event
        // loop turning until the title changes.
        f.window->show();
        QTRY_COMPARE(f.window->windowTitle(), QString("Shown 20141216"));
        // A later explicit activation must add no message.
        f.window->form_activate();
        QVERIFY(f.dialogs->messages.empty());
    }
};

VELKARO_WINDOW_TEST_MAIN(StartupTest)
#include "startup_test.moc"
