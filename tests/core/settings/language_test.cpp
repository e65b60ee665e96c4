// Language files: the 88 entries, defaults for missing keys, derived captions, the shipped files.
#include "core/settings/language.h"

#include <gtest/gtest.h>

#include <set>

#include "core/settings/ini_file.h"
#include "core/settings/startup.h"
#include "core/settings/text_encoding.h"
#include "settings_fixture.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::FakeUi;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// The shipped language files sit in "lang", two folders above the test data.
const std::filesystem::path kLangFolder = std::filesystem::path(VELKARO_TEST_DATA) / ".." / ".." / "lang";

// stan_poczatkowy makes the temp folder the program folder, and it has no "lang" subfolder.
// wczytajwjez therefore shows one message with the full path it looked for, and leaves txt_zrodlo
// and the captions untouched.
TEST(Language, MissingFileIsReportedAndChangesNothing) {
    TempFolder dir;
    FakeUi ui;
    Job job;
    stan_poczatkowy(job, dir.path());
    job.texts.txt_zrodlo = "before";
    wczytajwjez(job, ui, "en.lng");
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"No found file " + dir.path().generic_string() + "/lang/en.lng"});
    EXPECT_EQ(job.texts.txt_zrodlo, "before");
    EXPECT_TRUE(job.texts.captions.empty());
}

// The folder part of the requested name is dropped. Only "de.lng" in the program folder's "lang"
// is read, and no message appears.
TEST(Language, OnlyTheBareNameIsLookedForInTheLanguageFolder) {
    TempFolder dir;
    FakeUi ui;
    Job job;
    stan_poczatkowy(job, dir.path());
    std::filesystem::create_directories(dir / "lang");
    write_bytes(dir / "lang" / "de.lng", "[infos]\nsource=Quelle\n");
    wczytajwjez(job, ui, "/somewhere/else/de.lng");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(job.texts.txt_zrodlo, "Quelle");
}

// teksty_jezyka takes the file text and a version string. TForm1 joins the mainwindow value and
// the version with a blank ("T" gives "T 20141216"). Every key the text lacks falls back to the
// English default text shown here, word for word.
TEST(Language, MissingKeysTakeTheEnglishDefaults) {
    const LanguageTexts t = teksty_jezyka("[pages]\r\nmainwindow=T\r\n", "20141216");
    EXPECT_EQ(t.captions.at("TForm1"), "T 20141216");
    EXPECT_EQ(t.captions.at("Plik1"), "File");
    EXPECT_EQ(t.captions.at("Ustawienia1"), "Parameters");
    EXPECT_EQ(t.captions.at("TForm_ustaw"), "parameters");
    EXPECT_EQ(t.captions.at("Image13.hint"), "Export BMP -> G-CODE 3D");
    EXPECT_EQ(t.captions.at("Image14.hint"), "Export BMP -> G-CODE 2.5D");
    EXPECT_EQ(t.txt_strategy, "startegy");
    EXPECT_EQ(t.txt_testjas, "brightness testing");
    EXPECT_EQ(t.captions.at("TForm_ustaw.RadioGroup2"), "shall lines be numbered? ?");
}

// Many captions are assembled from several infos values. The depth "D" gives "D Z G00", "D Z min."
// and "D Z max.", and the feedrate "R" gives "R G01" and "R(F) Max". Image14.hint is execute_hint
// plus " 2.5D". A value may itself hold '=' ("no==" gives "="). With no mainwindow key, TForm1 is
// its default text followed by the version.
TEST(Language, DerivedCaptionsAreBuiltFromTheTexts) {
    const LanguageTexts t = teksty_jezyka(
        "[infos]\ndepth=D\nframe=F\ndiametercutter=S\nwhite=W\nblack=B\nbrightest=J\ndarkest=C\nfeedrate=R\n"
        "num_lines=N\nyes=Y\nno==\ndistance=\n[buttons]\nexecute_hint=E\n[utils]\nutils=ignored\n",
        "V");
    const std::pair<const char*, const char*> expected[] = {
        {"TForm_ustaw.GroupBox5", "D"},
        {"TForm_ustaw.Label35", "D Z G00"},
        {"TForm_ustaw.Label6", "D Z min."},
        {"TForm_ustaw.Label38", "D Z max."},
        {"TForm_ustaw.Label29", "S"},
        {"TForm_ustaw.Label10", "% S"},
        {"TForm_ustaw.CheckBox1", "+ F ?"},
        {"TForm_ustaw.Label9", "Z F mm"},
        {"TForm_ustaw.GroupBox1", "F"},
        {"TForm_ustaw.Label8", " mm"},
        {"TForm_ustaw.RadioGroup2", "N ?"},
        {"TForm_ustaw.RadioGroup2.item0", "="},
        {"TForm_ustaw.RadioGroup2.item1", "Y"},
        {"TForm_ustaw.GroupBox3", "R G01"},
        {"TForm_ustaw.Label39", "R(F) Max"},
        {"TForm_ustaw.Label5", "R(F) Min"},
        {"TForm_ustaw.RadioGroup4.item0", "W ->Z min., B->Z max."},
        {"TForm_ustaw.RadioGroup4.item1", "J->Z min., C->Z max."},
        {"Image13.hint", "E"},
        {"Image14.hint", "E 2.5D"},
        {"TForm1", "Converter KYV v. V"},
        {"TForm_ustaw", "parameters"},
    };
    // captions.at throws on a missing key, so a missing derived caption fails the test instead of
    // comparing against an empty text.
    for (const auto& [key, text] : expected) EXPECT_EQ(t.captions.at(key), text) << key;
    EXPECT_EQ(t.txt_distance, "") << "an empty value empties the text";
}

// The bytes are Windows-1250, not UTF-8, and txt_zrodlo must come out as the UTF-8 word expected.
TEST(Language, ReadsWindows1250Files) {
    TempFolder dir;
    FakeUi ui;
    Job job;
    stan_poczatkowy(job, dir.path());
    std::filesystem::create_directories(dir / "lang");
    write_bytes(dir / "lang" / "old.lng", "[infos]\r\nsource=\xBF\xF3\xB3w\r\n");
    wczytajwjez(job, ui, "old.lng");
    EXPECT_EQ(job.texts.txt_zrodlo, "żółw");
}

// The program's own captions (3D and functions windows, undo, cancel) come from both files.
TEST(Language, OwnCaptionsComeFromBothShippedFiles) {
    // Both shipped files are checked for the Z colour box, the cancelled caption and the centre
    // button. txt_no_spindle is checked only by its prefix, since the text goes on past it.
    const struct {
        const char* file;
        const char* z_colours;
        const char* cancelled;
        const char* centre;
        const char* no_spindle;
    } cases[] = {{"en.lng", "Z colours", "Cancelled", "Centre", "Note: "},
                 {"pl.lng", "Kolory Z", "Anulowano", "Wyśrodkuj", "Uwaga: "}};
    for (const auto& c : cases) {
        // SCOPED_TRACE tags every failure below with the file being checked.
        SCOPED_TRACE(c.file);
        const LanguageTexts t = teksty_jezyka(read_bytes(kLangFolder / c.file), "20141216");
        EXPECT_EQ(t.captions.at("TForm_3d.CheckBoxZColour"), c.z_colours);
        EXPECT_EQ(t.captions.at("velkaro.cancelled"), c.cancelled);
        EXPECT_EQ(t.captions.at("TForm_fun.BitBtn5"), c.centre);
        EXPECT_TRUE(t.txt_no_spindle.starts_with(c.no_spindle)) << t.txt_no_spindle;
    }
}

// klucze_jezyka lists 88 entries but only 84 distinct section/key pairs, so four entries repeat a
// pair that is already listed.
TEST(Language, ThereAre88EntriesOver84Keys) {
    const auto keys = klucze_jezyka();
    EXPECT_EQ(keys.size(), 88u);
    std::set<std::pair<std::string, std::string>> distinct;
    for (const auto& k : keys) distinct.insert({k.sekcja, k.klucz});
    EXPECT_EQ(distinct.size(), 84u);
}

// Each shipped file must be non-empty, valid UTF-8, and hold every entry of klucze_jezyka. The
// line-end check looks at the first LF only, which must follow a CR. A file with no LF fails too,
// because npos plus one wraps to 0 and cannot equal npos.
TEST(Language, ShippedFilesHoldEveryEntry) {
    for (const char* name : {"en.lng", "pl.lng"}) {
        SCOPED_TRACE(name);
        const std::string bytes = read_bytes(kLangFolder / name);
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(poprawny_utf8(bytes));
        EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << "CR LF line ends";
        const IniFile ini = IniFile::parse(bytes);
        for (const KluczJezyka& k : klucze_jezyka())
            EXPECT_TRUE(ini.get(k.sekcja, k.klucz).has_value()) << k.sekcja << "/" << k.klucz;
    }
    // pl.lng's own TForm1 and menu captions are read as written, with the version appended to
    // TForm1.
    const LanguageTexts pl = teksty_jezyka(read_bytes(kLangFolder / "pl.lng"), "20141216");
    EXPECT_EQ(pl.captions.at("TForm1"), "Velkaro 20141216");
    EXPECT_EQ(pl.captions.at("Zamienaskalszaroci1"), "Zamień na skalę szarości");
}

// Cutter shape captions come from a section of their own. A cutter_shape key under utils is not
// used, so the defaults "cutter shape" and "ball" for item2 appear, while pl.lng supplies its own
// texts.
TEST(Language, CutterShapeCaptionsComeFromTheOwnSection) {
    const std::string U = "TForm_ustaw.GroupBoxToolShape";
    const LanguageTexts missing = teksty_jezyka("[utils]\r\ncutter_shape=not here\r\n", "1");
    EXPECT_EQ(missing.captions.at(U), "cutter shape");
    EXPECT_EQ(missing.captions.at(U + ".item2"), "ball");
    const LanguageTexts pl = teksty_jezyka(read_bytes(kLangFolder / "pl.lng"), "1");
    EXPECT_EQ(pl.captions.at(U), "Kształt freza");
    EXPECT_EQ(pl.captions.at("TForm_ustaw.LabelToolAngle"), "kąt V");
}

}  // namespace
}  // namespace velkaro
