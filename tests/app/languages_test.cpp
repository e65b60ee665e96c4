// Every window in each language file: the menus, controls, hints, titles and the messages of a
// short day's work, none of them holding a text of the other language.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/settings_window.h"
#include "app/view/form_3d.h"
#include "app/view/form_fun.h"
#include "app_test_support.h"
#include "core/io/file_io.h"
#include "core/picture/bmp.h"

using velkaro::test::WindowFixture;

namespace {

// Marks of the other language: Polish letters and words in English windows, English words in
// Polish ones.
const QStringList kPolishMarks = {QString::fromUtf8("ą"),
                                  QString::fromUtf8("ć"),
                                  QString::fromUtf8("ę"),
                                  QString::fromUtf8("ł"),
                                  QString::fromUtf8("ń"),
                                  QString::fromUtf8("ó"),
                                  QString::fromUtf8("ś"),
                                  QString::fromUtf8("ź"),
                                  QString::fromUtf8("ż"),
                                  QString::fromUtf8("Ł"),
                                  QString::fromUtf8("Ś"),
                                  QString::fromUtf8("Ż"),
                                  "obrazu",
                                  "Obraz ",
                                  "Odsu",
                                  "Wpisz",
                                  "Liczba",
                                  "Zamie"};
// Marks are matched as substrings anywhere in a text, so the spaces in some of them, such as " and
// " and "Obraz ", keep them from matching inside longer words.
const QStringList kEnglishMarks = {"Finish. ", " lines", "Error",     " and ",   "Saving", "Please", "Delete",
                                   "Convert",  "Remove", "Supported", "picture", "number", "Offset"};

// Every text `window` shows: its title, each named control's caption and hint, every action.
QStringList texts_of(QWidget& window) {
    // Empty titles, captions and hints are collected too. They hold no mark, so they never count.
    QStringList texts{window.windowTitle()};
    // findChildren searches recursively, so controls inside group boxes and scroll areas are
    // included.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        texts << w->toolTip();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
        if (auto* m = qobject_cast<QMenu*>(w)) texts << m->title();
    }
    // Actions are not widgets, so they are read separately, both text and tooltip.
    for (QAction* a : window.findChildren<QAction*>()) texts << a->text() << a->toolTip();
    return texts;
}

// Texts meant for readers of every language.
const QStringList kEveryLanguage = {QString::fromUtf8("Language=Język=Sprache")};

// Each text of `texts` that holds a mark of `marks`, with the mark, one a line.
QString foreign(const QStringList& texts, const QStringList& marks) {
    QStringList found;
    // A text is exempt only when it equals an entry of kEveryLanguage exactly. A text seen several
    // times, such as a repeated message, is reported once after removeDuplicates.
    for (const QString& text : texts)
        for (const QString& mark : marks)
            if (text.contains(mark) && !kEveryLanguage.contains(text))
                found << "\"" + text + "\" holds \"" + mark + "\"";
    found.removeDuplicates();
    return found.join('\n');
}

// Prefers a menu action of that name and otherwise clicks the button of that name.
void trigger(velkaro::app::TForm1& w, const char* name) {
    if (auto* a = w.findChild<QAction*>(name))
        a->trigger();
    else
        w.findChild<QAbstractButton*>(name)->click();
}

}  // namespace

class LanguagesTest : public QObject {
    Q_OBJECT

  private slots:
    // English windows are searched for Polish marks and Polish windows for English ones.
    void every_text_is_in_the_language_chosen_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("English") << "en.lng" << kPolishMarks;
        QTest::newRow("Polish") << "pl.lng" << kEnglishMarks;
    }

    void every_text_is_in_the_language_chosen() {
        QFETCH(QString, file);
        QFETCH(QStringList, marks);
        WindowFixture f;
        const std::filesystem::path folder = f.folder();
        // The language file is copied into a lang folder beside a kyv.ini naming it. All of this
        // is written before start, so the window opens in that language.
        std::filesystem::create_directories(folder / "lang");
        std::filesystem::copy_file(std::filesystem::path(VELKARO_LANG_DIR) / file.toStdString(),
                                   folder / "lang" / file.toStdString());
        std::ofstream(folder / "kyv.ini", std::ios::binary)
            << "[param]\r\nlanguage=" << file.toStdString() << "\r\n";
        f.start();
        auto& w = *f.window;
        w.form_activate();
        QStringList seen;
        // Gathers the status bar, the description field and every message box text so far. It is
        // called after each step because the next step overwrites the status and the description.
        const auto note = [&] {
            seen << w.controls().status->text() << w.controls().e_opis->text();
            for (const QString& m : f.dialogs->messages) seen << m;
        };
        // A day's work: a picture, its contours, a mesh, the 3D window, a bad settings value.
        velkaro::Bitmap picture(40, 30, velkaro::kWhite);
        // A 10 × 10 black square, from 10 to 19 on each axis, on a 40 × 30 white picture gives the
        // later steps an outline to work on.
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 20; ++x) picture.set_pixel(x, y, velkaro::kBlack);
        velkaro::write_bmp(picture, folder / "face.bmp");
        f.dialogs->answers.push_back(folder / "face.bmp");
        trigger(w, "Image11");
        note();
        // The filter of the last file dialog asked for is checked in the toolkit's form, as a
        // reader of the dialog would see it.
        seen << velkaro::app::dialog_filter(f.dialogs->requests.back().filter);
        trigger(w, "Image9");
        note();
        // face.stl is queued once for each of the two file dialogs that follow, the one of Image17
        // and the one of Wczytajstl1.
        f.dialogs->answers.push_back(folder / "face.stl");
        trigger(w, "Image17");
        note();
        f.dialogs->answers.push_back(folder / "face.stl");
        trigger(w, "Wczytajstl1");
        note();
        // Zero in the mm/1pxl field and a non-number in the settings window's Edit41 each bring a
        // message in the chosen language when the field loses focus.
        w.controls().Edit39->setText("0");
        // The reason is Tab because the field ignores focus lost to another window.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.controls().Edit39, &out);
        note();
        auto* depth = w.ustaw().findChild<QLineEdit*>("Edit41");
        depth->setText("x");
        QApplication::sendEvent(depth, &out);
        note();
        // Last come the static texts of the main, settings, 3D and functions windows, plus the 3D
        // window's Edit2 field.
        for (QWidget* window : std::initializer_list<QWidget*>{&w, &w.ustaw(), &w.form_3d(), &w.form_fun()})
            seen << texts_of(*window);
        seen << w.form_3d().controls().Edit2->text();
        const QString found = foreign(seen, marks);
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }
};

VELKARO_WINDOW_TEST_MAIN(LanguagesTest)

#include "languages_test.moc"
