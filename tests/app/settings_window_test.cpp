// The settings and help windows: enabling rules, messages, saving, the language choice, help texts.
#include "app/settings_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "app/help_window.h"
#include "app/view/form_3d.h"
#include "app/view/form_fun.h"
#include "app_test_support.h"
#include "core/io/file_io.h"
#include "core/machine/machine_program.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_form.h"
#include "core/settings/velkaro_keys.h"

using velkaro::app::TForm_ustaw;
using velkaro::test::WindowFixture;

namespace {

// A started window after its first activation (settings filled, language applied).
void start(WindowFixture& f) {
    // The window's first activation is what fills the settings controls and applies the language.
    f.start();
    f.window->form_activate();
    f.dialogs->messages.clear();  // no language file in the test's folder
}

// Finds a settings-window control by its designer object name; qFatal stops the run on a wrong
// name instead of leaving a null pointer for the next line.
template <typename T>
T* in_settings(WindowFixture& f, const char* name) {
    T* control = f.window->ustaw().findChild<T*>(name);
    if (!control) qFatal("no control %s", name);
    return control;
}

// setText emits textChanged but not textEdited, so only handlers on textChanged run here; the
// finishing and machine cases emit textEdited or send real keys instead.
void type(WindowFixture& f, const char* field, const QString& text) {
    in_settings<QLineEdit>(f, field)->setText(text);
}

// A synthetic focus-out sent straight to the field runs its on-leaving check without the field
// ever having real focus; the messages case shows leaving gives a different text from typing.
void leave(WindowFixture& f, const char* field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(in_settings<QLineEdit>(f, field), &out);
}

// The main window's status label, where a field's error is reported while typing.
QString status(WindowFixture& f) {
    return f.window->controls().status->text();
}

std::string file_text(const std::filesystem::path& file) {
    return velkaro::read_file(file);
}

// Binary mode, so the "\r\n" line ends reach the file unchanged on every platform.
void write_text(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

// Each slot builds its own WindowFixture with its own folder, so windows and settings files are
// not carried from one case to the next.
class SettingsWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // A fixed en_US default locale makes number texts and messages the same on every machine
    // running these cases.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void fits_a_small_screen_with_every_control_usable() {
        WindowFixture f;
        start(f);
        auto& window = f.window->ustaw();
        // clipped_at_minimum returns a description of each control cut off at the window's minimum
        // size, empty when there is none; the text is printed if the check fails.
        const QString clipped = velkaro::test::clipped_at_minimum(window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        // A 1366 x 768 screen, less a task bar and the window's frame.
        QVERIFY2(window.height() <= 700 && window.width() <= 1300,
                 qPrintable(QString("%1 x %2").arg(window.width()).arg(window.height())));
        window.hide();
    }

    void no_message_overlaps_another_control() {
        WindowFixture f;
        start(f);
        auto& window = f.window->ustaw();
        QVERIFY(velkaro::test::clipped_at_minimum(window).isEmpty());
        QString overlap = velkaro::test::overlapping_controls(window);
        QVERIFY2(overlap.isEmpty(), qPrintable(overlap));
        // Every field's message at once, as long as the longest the rules give.
        int messages = 0;
        // Each label whose name ends in "Error" gets the longest message the rules produce and is
        // shown, so the overlap check below covers the worst case.
        for (QLabel* error : window.findChildren<QLabel*>()) {
            if (!error->objectName().endsWith("Error")) continue;
            error->setText(QString::fromUtf8("Błędna wartość max.głeb.przebiegu"));
            error->show();
            ++messages;
        }
        // More than ten such labels must be found, or the loop would prove little.
        QVERIFY(messages > 10);
        // The tightest size the layout allows, the larger of the size hint and the set minimum, is
        // where shown messages are most likely to collide; qWait lets the layout settle first.
        window.resize(window.minimumSizeHint().expandedTo(window.minimumSize()));
        QTest::qWait(20);
        overlap = velkaro::test::overlapping_controls(window);
        QVERIFY2(overlap.isEmpty(), qPrintable(overlap));
        window.hide();
    }

    void filling_shows_the_loaded_job() {
        WindowFixture f;
        // Settings come from kyv.ini with CRLF lines; sep_char_cloud holds a character code, which
        // l_kodzn shows as the number itself.
        write_text(f.folder() / "kyv.ini", "[param]\r\npr_pracy=350\r\nczyramka=1\r\nsep_char_cloud=59\r\n");
        start(f);
        QCOMPARE(in_settings<QLineEdit>(f, "Edit40")->text(), QString("350"));
        QVERIFY(in_settings<QCheckBox>(f, "CheckBox1")->isChecked());
        // Edit4 is enabled because czyramka=1 checks CheckBox1.
        QVERIFY(in_settings<QLineEdit>(f, "Edit4")->isEnabled());
        QCOMPARE(in_settings<QLabel>(f, "l_kodzn")->text(), QString("59"));
        // Neither the language radio nor elang is set by this ini, so both show their starting
        // values.
        QVERIFY(in_settings<QRadioButton>(f, "rb_pl")->isChecked());
        QCOMPARE(in_settings<QLineEdit>(f, "elang")->text(), QString("en.lng"));
        // The loaded value reaches the job's parameters, not only the field.
        QCOMPARE(f.window->job().params.predkpracy, 350);
    }

    void every_control_the_rule_tables_name_exists() {
        WindowFixture f;
        start(f);
        using C = velkaro::SettingsControl;
        const velkaro::app::SettingsControls& c = f.window->ustaw().controls();
        // Each control of the rule tables is the one its designer name finds.
        const std::pair<C, const char*> names[] = {
            {C::Edit30, "Edit30"},
            {C::Edit41, "Edit41"},
            {C::Edit37, "Edit37"},
            {C::Edit40, "Edit40"},
            {C::Edit1, "Edit1"},
            {C::Edit4, "Edit4"},
            {C::Edit2, "Edit2"},
            {C::Edit3, "Edit3"},
            {C::Edit5, "Edit5"},
            {C::Edit8, "Edit8"},
            {C::cb_usf, "cb_usf"},
            {C::CheckBox1, "CheckBox1"},
            {C::CheckBox2, "CheckBox2"},
            {C::CheckBox3, "CheckBox3"},
            {C::cb_krpoi, "cb_krpoi"},
            {C::CheckBox5, "CheckBox5"},
            {C::CheckBox4, "CheckBox4"},
            {C::CheckBoxSimAuto, "CheckBoxSimAuto"},
            {C::RadioGroup4, "RadioGroup4"},
            {C::RadioGroup2, "RadioGroup2"},
            {C::rg_znak, "rg_znak"},
            {C::RG_sciezka, "RG_sciezka"},
            {C::spe_proc, "spe_proc"},
            {C::EditToolAngle, "EditToolAngle"},
        };
        // controls().ruled must return the very widget that findChild finds by the same designer
        // name.
        for (const auto& [control, name] : names) QCOMPARE(c.ruled(control), in_settings<QWidget>(f, name));
        // Each numeric field's edit is its ruled control, and its error label is named after it
        // with "Error" appended.
        for (C field : velkaro::pola_liczbowe()) {
            QCOMPARE(c.number(field).edit, c.ruled(field));
            QCOMPARE(c.number(field).error->objectName(), c.ruled(field)->objectName() + "Error");
        }
        for (C box : velkaro::pola_wyboru()) QCOMPARE(c.check(box), c.ruled(box));
        // Each radio group has as many items as its rule table entry says.
        for (const velkaro::GrupaWyboru& g : velkaro::grupy_wyboru()) {
            QCOMPARE(c.radio(g.grupa).box, c.ruled(g.grupa));
            QCOMPARE(static_cast<int>(c.radio(g.grupa).items.size()), g.elementy);
        }
        // Asking number() for a check box throws logic_error rather than returning an unrelated
        // control.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, c.number(C::CheckBox1));
        // Every machine key of the settings file has its field, named by the key.
        std::vector<std::string_view> keys;
        // Each machine field's edit is named exactly after its settings key.
        for (const velkaro::app::MachineField& m : c.machine) {
            QCOMPARE(m.field.edit->objectName().toStdString(), std::string(m.key));
            keys.push_back(m.key);
        }
        std::vector<std::string_view> machine_keys;
        for (std::string_view key : velkaro::kVelkaroKeys)
            if (key.starts_with("machine_")) machine_keys.push_back(key);
        // Comparing the vectors checks order as well as count: the machine fields must follow the
        // order of the "machine_" keys in kVelkaroKeys.
        QVERIFY(keys == machine_keys);
    }

    void sim_auto_box_sets_its_key() {
        WindowFixture f;
        write_text(f.folder() / "kyv.ini", "[velkaro]\r\nsim_auto=1\r\n");
        start(f);
        auto* box = in_settings<QCheckBox>(f, "CheckBoxSimAuto");
        QVERIFY(box->isChecked());
        box->click();
        // Each click toggles sim_auto in the job at once, before any save.
        QVERIFY(!f.window->job().params.sim_auto);
        box->click();
        QVERIFY(f.window->job().params.sim_auto);
        // The zero timer fires only once the settings window opened by Ustawienia1 runs its own
        // event loop, and then clicks BitBtn2 to save and close; trigger returns after that.
        QTimer::singleShot(0, [&f] { in_settings<QPushButton>(f, "BitBtn2")->click(); });
        f.window->findChild<QAction*>("Ustawienia1")->trigger();
        // The saved file keeps sim_auto=1 under the [velkaro] section.
        QVERIFY(file_text(f.folder() / "kyv.ini").find("[velkaro]\r\nsim_auto=1\r\n") != std::string::npos);
    }

    void finishing_fields_set_their_keys_and_refuse_what_is_out_of_range() {
        WindowFixture f;
        write_text(f.folder() / "kyv.ini", "[velkaro]\r\nfinish_scallop=0.05\r\n");
        start(f);
        auto* scallop = in_settings<QLineEdit>(f, "EditFinishScallop");
        QCOMPARE(scallop->text(), QString("0.05"));
        auto* tool = in_settings<QLineEdit>(f, "EditFinishTool");
        // With no finish_tool key in the ini, the tool field starts empty.
        QVERIFY(tool->text().isEmpty());
        tool->setText("v:60:6");
        // setText does not emit textEdited, so it is emitted by hand to run the field's handler.
        emit tool->textEdited(tool->text());
        QVERIFY(f.window->job().params.finish_tool_set);
        scallop->setText("0");
        emit scallop->textEdited(scallop->text());
        // A scallop of 0 is refused: the job keeps 0.05 and LabelFinishError is shown.
        QCOMPARE(f.window->job().params.finish_scallop, 0.05);
        QVERIFY(!in_settings<QLabel>(f, "LabelFinishError")->isHidden());
        QTimer::singleShot(0, [&f] { in_settings<QPushButton>(f, "BitBtn2")->click(); });
        f.window->findChild<QAction*>("Ustawienia1")->trigger();
        const std::string ini = file_text(f.folder() / "kyv.ini");
        // Both the accepted tool text and the last good scallop value are written on save.
        QVERIFY(ini.find("finish_tool=v:60:6\r\n") != std::string::npos);
        QVERIFY(ini.find("finish_scallop=0.05\r\n") != std::string::npos);
    }

    void enabling_rules_follow_the_check_boxes() {
        WindowFixture f;
        start(f);
        auto* usf = in_settings<QCheckBox>(f, "cb_usf");
        auto* diameter = in_settings<QLineEdit>(f, "Edit30");
        QVERIFY(!usf->isChecked());
        // With cb_usf unchecked the diameter, spe_proc and RG_sciezka all start disabled.
        QVERIFY(!diameter->isEnabled());
        QVERIFY(!in_settings<QSpinBox>(f, "spe_proc")->isEnabled());
        QVERIFY(!in_settings<QGroupBox>(f, "RG_sciezka")->isEnabled());
        usf->click();
        QCOMPARE(f.window->job().params.czyuwzgl_frez, 1);
        QVERIFY(diameter->isEnabled());
        QVERIFY(in_settings<QSpinBox>(f, "spe_proc")->isEnabled());
        // Once enabled, the diameter field shows 3.
        QCOMPARE(diameter->text(), QString("3"));
        usf->click();
        QVERIFY(!diameter->isEnabled());
        // The disabled field also carries the "greyed" property.
        QVERIFY(diameter->property("greyed").toBool());

        auto* depth_feed = in_settings<QCheckBox>(f, "CheckBox2");
        // CheckBox2 switches Edit3 between read-only and writable instead of disabling it.
        QVERIFY(in_settings<QLineEdit>(f, "Edit3")->isReadOnly());
        depth_feed->click();
        QVERIFY(!in_settings<QLineEdit>(f, "Edit3")->isReadOnly());
        QCOMPARE(f.window->job().params.czyuwzglgl, 1);

        auto* single = in_settings<QCheckBox>(f, "CheckBox3");
        // CheckBox3 starts checked with Edit5 disabled; unchecking it enables Edit5 and clears
        // czy1przebieg.
        QVERIFY(single->isChecked());
        QVERIFY(!in_settings<QLineEdit>(f, "Edit5")->isEnabled());
        single->click();
        QVERIFY(in_settings<QLineEdit>(f, "Edit5")->isEnabled());
        QVERIFY(!f.window->job().params.czy1przebieg);

        auto* frame = in_settings<QCheckBox>(f, "CheckBox1");
        QVERIFY(!in_settings<QLineEdit>(f, "Edit2")->isEnabled());
        frame->click();
        QVERIFY(in_settings<QLineEdit>(f, "Edit2")->isEnabled());
        // CheckBox1 both enables Edit2 and makes Edit4 writable.
        QVERIFY(!in_settings<QLineEdit>(f, "Edit4")->isReadOnly());
    }

    void cutter_shape_enables_the_diameter_and_the_angle() {
        WindowFixture f;
        write_text(f.folder() / "kyv.ini", "[velkaro]\r\ntool_shape=v\r\ntool_angle=60\r\n");
        start(f);
        // The four shape buttons in order; from the cases below, index 0 is none, 2 is ball and 3
        // is the V shape set by tool_shape=v.
        const auto shapes = in_settings<QGroupBox>(f, "GroupBoxToolShape")->findChildren<QRadioButton*>();
        QCOMPARE(shapes.size(), 4);
        QVERIFY(shapes[3]->isChecked());
        auto* diameter = in_settings<QLineEdit>(f, "Edit30");
        auto* angle = in_settings<QLineEdit>(f, "EditToolAngle");
        QCOMPARE(angle->text(), QString("60"));
        QVERIFY(diameter->isEnabled());  // a shaped cutter needs its diameter without cb_usf
        QVERIFY(angle->isEnabled());
        angle->selectAll();
        // selectAll and a real key replace the text with "0" through key events, so textEdited
        // fires; 0 lies outside the open range 0 to 180 and is refused.
        QTest::keyClicks(angle, "0");
        QCOMPARE(f.window->job().params.tool_angle, 60.0);  // refused, kept
        QCOMPARE(status(f), QString("The V cutter's angle must be a number above 0 and below 180 degrees"));
        shapes[2]->click();
        QCOMPARE(f.window->job().params.tool_shape, velkaro::ToolShape::ball);
        // The angle applies only to the V cutter, so choosing ball disables it.
        QVERIFY(!angle->isEnabled());
        shapes[0]->click();
        QCOMPARE(f.window->job().params.tool_shape, velkaro::ToolShape::none);
        // With shape none, the diameter again follows cb_usf alone.
        QVERIFY(!diameter->isEnabled());
        in_settings<QCheckBox>(f, "cb_usf")->click();
        QVERIFY(diameter->isEnabled());
    }

    void messages_while_typing_and_on_leaving() {
        WindowFixture f;
        start(f);
        auto* error = in_settings<QLabel>(f, "Edit40Error");
        type(f, "Edit40", "");
        QCOMPARE(status(f), QString("Error number feed"));
        // An empty feed is refused while typing, and the job keeps 400.
        QCOMPARE(f.window->job().params.predkpracy, 400);
        // The error also shows beside the field, in the settings window.
        QVERIFY(!error->isHidden());
        QCOMPARE(error->text(), QString("Error number feed"));
        leave(f, "Edit40");
        // Leaving the field replaces the typing message with a longer one, both in the status and
        // beside the field.
        QCOMPARE(status(f), QString::fromUtf8("Błędna liczba w prędkości"));
        QCOMPARE(error->text(), QString::fromUtf8("Błędna liczba w prędkości"));
        type(f, "Edit40", "320");
        QCOMPARE(f.window->job().params.predkpracy, 320);
        // A valid value clears the message beside the field.
        QVERIFY(error->isHidden());

        type(f, "Edit37", "2.5");
        QCOMPARE(f.window->job().params.z_wysnad, 2.5);
        type(f, "Edit37", "2,5");
        QCOMPARE(status(f), QString("Error number"));
        // "2,5" is refused and the job keeps 2.5.
        QCOMPARE(f.window->job().params.z_wysnad, 2.5);

        in_settings<QCheckBox>(f, "CheckBox3")->click();
        type(f, "Edit5", "abc");
        // Typing a bad Edit5 value gives no dialog; only leaving the field does.
        QVERIFY(f.dialogs->messages.empty());
        leave(f, "Edit5");
        QCOMPARE(f.dialogs->messages.back(), QString::fromUtf8("Błędna wartość max.głeb.przebiegu"));

        type(f, "ed_znrch", ";");
        QCOMPARE(f.window->job().params.znrozdzhp, ';');
        // Typing ";" sets the separator and shows its code, 59, in l_kodzn.
        QCOMPARE(in_settings<QLabel>(f, "l_kodzn")->text(), QString("59"));
        type(f, "Edit6", "M08");
        QCOMPARE(f.window->job().params.zd_nad, std::string("M08"));
        in_settings<QRadioButton>(f, "rb_p")->click();
        // rb_p sets direction to 1, and the first RadioGroup2 button sets czy_gennrl to 0.
        QCOMPARE(f.window->job().params.direction, 1);
        in_settings<QGroupBox>(f, "RadioGroup2")->findChildren<QRadioButton*>()[0]->click();
        QCOMPARE(f.window->job().params.czy_gennrl, 0);
    }

    void save_and_close_writes_the_settings_writers_bytes_and_the_codes() {
        WindowFixture f;
        start(f);
        // The ini is removed first, so its contents afterwards can only come from this save.
        std::filesystem::remove(f.folder() / "kyv.ini");
        type(f, "Edit40", "333");
        in_settings<QCheckBox>(f, "CheckBox1")->click();
        in_settings<QPlainTextEdit>(f, "Memo1")->setPlainText("G21\nG90");
        in_settings<QPlainTextEdit>(f, "Memo2")->setPlainText("M5");
        QTimer::singleShot(0, [&f] { in_settings<QPushButton>(f, "BitBtn2")->click(); });
        f.window->findChild<QAction*>("Ustawienia1")->trigger();
        // The file must equal tekst_ustawien's text for the job, byte for byte.
        QCOMPARE(file_text(f.folder() / "kyv.ini"), velkaro::tekst_ustawien(f.window->job(), ""));
        // Memo lines are written with CRLF, the last one included: "G21\nG90" becomes
        // "G21\r\nG90\r\n".
        QCOMPARE(file_text(f.folder() / "txt_start.txt"), std::string("G21\r\nG90\r\n"));
        QCOMPARE(file_text(f.folder() / "txt_stop.txt"), std::string("M5\r\n"));

        // The frame stays on after a restart, and the codes come back into the memos.
        WindowFixture again;
        // Copying the folder into a second fixture stands for a restart that reads the saved
        // files.
        std::filesystem::copy(
            f.folder(), again.folder(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        start(again);
        QVERIFY(in_settings<QCheckBox>(again, "CheckBox1")->isChecked());
        QCOMPARE(again.window->job().params.czyramka, 1);
        QCOMPARE(again.window->job().params.predkpracy, 333);
        // The memo reads the code back without the trailing line end it was saved with.
        QCOMPARE(in_settings<QPlainTextEdit>(again, "Memo1")->toPlainText(), QString("G21\nG90"));
    }

    void a_failed_write_is_reported_and_keeps_the_window_open() {
        WindowFixture f;
        start(f);
        write_text(f.folder() / "txt_stop.txt", "OLD\r\n");
        // A folder named txt_start.txt makes writing that file fail.
        std::filesystem::create_directory(f.folder() / "txt_start.txt");
        in_settings<QPlainTextEdit>(f, "Memo2")->setPlainText("M5");
        f.window->ustaw().show();
        // The window is shown without opening it modally, so the click returns here at once.
        in_settings<QPushButton>(f, "BitBtn2")->click();
        // Exactly one message reports the failure, and the window stays open.
        QCOMPARE(f.dialogs->messages.size(), std::size_t(1));
        QVERIFY(f.window->ustaw().isVisible());
        // txt_stop.txt keeps its old bytes even though Memo2 was changed.
        QCOMPARE(file_text(f.folder() / "txt_stop.txt"), std::string("OLD\r\n"));
        // reject closes the window the case opened.
        f.window->ustaw().reject();
    }

    void close_keeps_the_changes_and_writes_nothing() {
        WindowFixture f;
        start(f);
        std::filesystem::remove(f.folder() / "kyv.ini");
        type(f, "Edit40", "250");
        QTimer::singleShot(0, [&f] { in_settings<QPushButton>(f, "BitBtn1")->click(); });
        f.window->findChild<QAction*>("Ustawienia1")->trigger();
        // BitBtn1 closes without saving: the typed feed stays in the job, but no kyv.ini is
        // written.
        QCOMPARE(f.window->job().params.predkpracy, 250);
        QVERIFY(!std::filesystem::exists(f.folder() / "kyv.ini"));
    }

    void default_folders_button_resets_the_folders() {
        WindowFixture f;
        start(f);
        f.window->job().folders.katdane = "/elsewhere";
        in_settings<QAbstractButton>(f, "SpeedButton1")->click();
        // SpeedButton1 sets katdane back to katgl with "/CNC" appended.
        QCOMPARE(f.window->job().folders.katdane, f.window->job().folders.katgl + "/CNC");
    }

    void choosing_a_language_changes_every_window_at_once() {
        WindowFixture f;
        std::filesystem::create_directories(f.folder() / "lang");
        // A language file that sets only some keys, so captions it lacks keep their defaults, as
        // the window title and the second help tab show.
        write_text(f.folder() / "lang" / "xx.lng",
                   "[menu]\r\nfile=Fi&le\r\nhelp=Hilfe\r\nconvert_to_bw=Black&White\r\n"
                   "[buttons]\r\nclose=Shut\r\nbw=b & w\r\n[pages]\r\naprogramm=About\r\n"
                   "[utils]\r\nbsellang=Pick\r\nlevelmax=top\r\n[infos]\r\nyes=Ja\r\n"
                   "[velkaro]\r\nview_z_colours=Tiefe\r\nfun_centre=Mitte\r\nundo=Zur\xC3\xBC"
                   "ck\r\n");
        start(f);
        f.window->pomoc().show();
        f.dialogs->answers.push_back(f.folder() / "elsewhere" / "xx.lng");  // only the bare name counts
        in_settings<QPushButton>(f, "Button1")->click();
        QCOMPARE(f.window->job().params.werjez, std::string("xx.lng"));
        QCOMPARE(in_settings<QLineEdit>(f, "elang")->text(), QString("xx.lng"));
        // A literal "&" from the file is doubled in menu and action texts so it shows as a
        // character, not a shortcut; the tooltip keeps it single.
        QCOMPARE(f.window->controls().Plik1->title(), QString("Fi&&le"));
        QCOMPARE(f.window->findChild<QAction*>("Zamienaczrnobio1")->text(), QString("Black&&White"));
        QCOMPARE(f.window->findChild<QWidget*>("Image10")->toolTip(), QString("b & w"));
        QCOMPARE(in_settings<QPushButton>(f, "Button1")->text(), QString("Pick"));
        QCOMPARE(in_settings<QGroupBox>(f, "RG_sciezka")->findChildren<QRadioButton*>()[0]->text(),
                 QString("top"));
        QCOMPARE(in_settings<QGroupBox>(f, "RadioGroup2")->findChildren<QRadioButton*>()[1]->text(),
                 QString("Ja"));
        // With no key for it in the file, the settings title keeps its default.
        QCOMPARE(f.window->ustaw().windowTitle(), QString("parameters"));
        auto& help = f.window->pomoc();
        QCOMPARE(help.windowTitle(), QString("Hilfe"));
        QCOMPARE(help.findChild<QPushButton*>("BitBtn1")->text(), QString("Shut"));
        auto* pages = help.findChild<QTabWidget*>("PageControl1");
        QCOMPARE(pages->tabText(0), QString("About"));
        QCOMPARE(pages->tabText(1), QString("About Author"));
        f.window->pomoc().hide();
        // The program's own captions come from the file too.
        QCOMPARE(f.window->form_3d().controls().CheckBoxZColour->text(), QString("Tiefe"));
        QCOMPARE(f.window->form_fun().controls().BitBtn5->text(), QString("Mitte"));
        QCOMPARE(f.window->findChild<QAction*>("Cofnij1")->text(), QString::fromUtf8("Zurück"));
    }

    void help_text_follows_the_language_name_at_each_activation() {
        WindowFixture f;
        start(f);
        QVERIFY(f.window->findChild<QAction*>("Pomoc2")->isEnabled());
        f.window->findChild<QAction*>("Pomoc2")->trigger();
        auto& help = f.window->pomoc();
        QVERIFY(help.isVisible());
        // The help window opens non-modal.
        QVERIFY(!help.isModal());
        auto* memo = help.findChild<QPlainTextEdit*>("Memo4");
        QVERIFY(memo->toPlainText().startsWith("The program is designed"));
        f.window->job().params.werjez = "pl.lng";
        // The help text is chosen again at each activation from werjez: "pl.lng" gives the Polish
        // text.
        help.form_activate();
        QVERIFY(memo->toPlainText().startsWith(QString::fromUtf8("Program jest przeznaczony")));
        f.window->job().params.werjez = "PL.lng";
        help.form_activate();
        // "PL.lng" gives the English text, so the name is matched with case.
        QVERIFY(memo->toPlainText().startsWith("The program is designed"));
        help.findChild<QPushButton*>("BitBtn1")->click();
        QVERIFY(!help.isVisible());
    }

    void machine_fields_set_the_profile_and_refuse_bad_values() {
        WindowFixture f;
        start(f);
        const velkaro::MachineProfile& m = f.window->job().params.machine;
        auto* rate = in_settings<QLineEdit>(f, "machine_rate_x");
        auto* error = in_settings<QLabel>(f, "machine_rate_xError");
        // The machine fields start at 3000 for rate_x and 100 for accel_z.
        QCOMPARE(rate->text(), QString("3000"));
        QCOMPARE(in_settings<QLineEdit>(f, "machine_accel_z")->text(), QString("100"));
        // A refused value keeps the last good one and shows why beside the field.
        const struct {
            const char* typed;
            double kept;
            bool refused;
        } cases[] = {{"4500", 4500, false},
                     {"0", 4500, true},
                     {"-5", 4500, true},
                     {"x", 4500, true},
                     {"250", 250, false}};
        // Each row types its value with real keys; 0, -5 and "x" are refused, so rate_x stays 4500
        // until "250" is accepted.
        for (const auto& c : cases) {
            rate->selectAll();
            QTest::keyClicks(rate, c.typed);
            QCOMPARE(m.rate_x, c.kept);
            QCOMPARE(error->isHidden(), !c.refused);
            // A refusal's message names the field's key.
            if (c.refused) QVERIFY2(error->text().contains("machine_rate_x"), qPrintable(error->text()));
        }
    }

    void grbl_listing_fills_the_fields_and_a_bad_one_changes_nothing() {
        WindowFixture f;
        start(f);
        velkaro::Job& job = f.window->job();
        // A fast square program, held back by the machine's X and Y rates.
        velkaro::Geometry& g = job.geometry;
        g.tabl_cnc = {{{0, 0, 0}, 1, 0}, {{100, 0, 0}, 2, 0}, {{100, 100, 0}, 2, 0}, {{0, 0, 0}, 2, 0}};
        // The program is built with a feed of 6000, above the rate_x of 3000 that the fields start
        // at, so the machine's rates set its time.
        g.program.stream = velkaro::moves_of_table(g.tabl_cnc, 6000);
        g.program.known = true;
        velkaro::estimate_machine_program(g, job.params.machine);
        const double slow_total = *velkaro::machining_total(g);
        const std::string label = job.texts.txt_machining_time;
        // The information field gets a time line so the case can check that it is rewritten after
        // loading.
        f.window->ui().e_opis("OK\n" + velkaro::machining_time_line(label, slow_total));

        write_text(
            f.folder() / "grbl.txt",
            "$11=0.020\r\n$110=5000.000 (x max rate, mm/min)\r\n$111=5000.000\r\n$121=250.000\r\nok\r\n");
        f.dialogs->answers.push_back(f.folder() / "grbl.txt");
        in_settings<QPushButton>(f, "ButtonLoadGrbl")->click();
        QVERIFY(f.dialogs->messages.empty());
        QCOMPARE(job.params.machine.rate_x, 5000.0);
        QCOMPARE(in_settings<QLineEdit>(f, "machine_rate_x")->text(), QString("5000"));
        QCOMPARE(in_settings<QLineEdit>(f, "machine_accel_y")->text(), QString("250"));
        QCOMPARE(in_settings<QLineEdit>(f, "machine_junction")->text(), QString("0.02"));
        // Raising the rates from 3000 to 5000 shortens the estimate at once.
        QVERIFY(*velkaro::machining_total(g) < slow_total);  // estimated again with the new rates
        // The 3D window's time label and the information field's time line show the new total.
        const std::string fast = velkaro::clock_text(*velkaro::machining_total(g));
        QVERIFY(f.window->form_3d().controls().LabelTime->text().endsWith(QString::fromStdString(fast)));
        QCOMPARE(f.window->controls().e_opis->text().toStdString(),
                 "OK\n" + velkaro::machining_time_line(label, *velkaro::machining_total(g)));

        const velkaro::MachineProfile before = job.params.machine;
        write_text(f.folder() / "bad.txt", "$110=6000\r\n$120=fast\r\n");
        f.dialogs->answers.push_back(f.folder() / "bad.txt");
        in_settings<QPushButton>(f, "ButtonLoadGrbl")->click();
        QCOMPARE(f.dialogs->messages.size(), std::size_t(1));
        QVERIFY2(f.dialogs->messages[0].contains("line 2"), qPrintable(f.dialogs->messages[0]));
        QVERIFY(job.params.machine == before);
        QCOMPARE(in_settings<QLineEdit>(f, "machine_rate_x")->text(), QString("5000"));

        // A cancelled dialog changes nothing either.
        in_settings<QPushButton>(f, "ButtonLoadGrbl")->click();
        QVERIFY(job.params.machine == before);

        // A typed figure is estimated when the window closes, not at every key.
        const double loaded_total = *velkaro::machining_total(g);
        f.window->ustaw().show();
        auto* rate = in_settings<QLineEdit>(f, "machine_rate_x");
        rate->selectAll();
        QTest::keyClicks(rate, "900");
        // Typing 900 leaves the estimate unchanged until the window closes.
        QCOMPARE(*velkaro::machining_total(g), loaded_total);
        f.window->ustaw().reject();
        QVERIFY(*velkaro::machining_total(g) > loaded_total);
        // After reject the estimate uses the typed 900, lower than 5000, so the total grows.
        QCOMPARE(g.program.machine.rate_x, 900.0);
    }
};

VELKARO_WINDOW_TEST_MAIN(SettingsWindowTest)
#include "settings_window_test.moc"
