// The settings window's rules: number fields typed and left, enabling rules, choices, saving.
#include "core/settings/settings_form.h"

#include <gtest/gtest.h>

#include "core/settings/code_files.h"
#include "core/settings/help_text.h"
#include "core/settings/settings_file.h"
#include "core/settings/startup.h"
#include "settings_fixture.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::FakeUi;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;
using C = SettingsControl;

// Each case sends one text through the typing handler or the leaving handler on a fresh JobParams
// and FakeUi, then checks the return value, the last status line and the last message box. The
// same field can report differently on the two paths: Edit2 complains while typing but takes the
// text silently when left, and Edit5 is silent while typing but opens a message box when left.
TEST(SettingsForm, NumberFieldsTakeGoodTextsAndReportBadOnes) {
    // Selects the handler: typing calls pole_zmienione, leaving calls pole_opuszczone.
    enum When { typing, leaving };
    struct Case {
        SettingsControl field;
        When when;
        char separator;
        const char* text;
        const char* status;  ///< expected status text; "" none
        const char* box;     ///< expected message box; "" none
        // The handler's return value, which is true only when the text was stored in the
        // parameters.
        bool taken;
    };
    // With separator ',', "2,5" is taken and "2.5" is refused, so decimals are read with the given
    // separator only. Edit40 refuses "350.5" but takes "-7". Edit8 takes anything while typing,
    // but on leaving it refuses text, zero and an oversized number, and takes "40".
    const Case cases[] = {
        {C::Edit37, typing, ',', "2,5", "", "", true},
        {C::Edit37, typing, ',', "2.5", "Error number", "", false},
        {C::Edit37, leaving, '.', "x", "Błędna liczba w wysokości", "", false},
        {C::Edit30, typing, '.', "-", "Error diameter cut", "", false},
        {C::Edit30, leaving, '.', "", "Błędna liczba w średnicy freza", "", false},
        {C::Edit1, typing, '.', "a", "Error number min.depth", "", false},
        {C::Edit41, leaving, '.', "a", "Błędna liczba w max.głębokości", "", false},
        {C::Edit40, typing, '.', "", "Error number feed", "", false},
        {C::Edit40, leaving, '.', "", "Błędna liczba w prędkości", "", false},
        {C::Edit40, typing, '.', "350.5", "Error number feed", "", false},
        {C::Edit40, typing, '.', "-7", "", "", true},
        {C::Edit3, typing, '.', "5x", "Błędna liczba (całkowita) w minimalnej prędkości", "", false},
        {C::Edit3, leaving, '.', "5x", "Błędna liczba (całkowita) w minimalnej prędkości", "", false},
        {C::Edit4, typing, '.', "?", "Error depth frame", "", false},
        {C::Edit4, leaving, '.', "?", "Błędna głębokość ramki dookoła", "", false},
        {C::Edit2, typing, '.', "?", "Błędna liczba w odl.ramki", "", false},
        {C::Edit2, leaving, '.', "?", "", "", true},
        {C::Edit5, typing, '.', "abc", "", "", false},
        {C::Edit5, leaving, '.', "abc", "", "Błędna wartość max.głeb.przebiegu", false},
        {C::Edit8, typing, '.', "abc", "", "", true},
        {C::Edit8, leaving, '.', "abc", "Error plt", "", false},
        {C::Edit8, leaving, '.', "0", "Error plt", "", false},
        {C::Edit8, leaving, '.', "99999999999", "Error plt", "", false},
        {C::Edit8, leaving, '.', "40", "", "", true},
    };
    for (const Case& c : cases) {
        // The trace names the field by its enum number and the text, so a failing row can be found
        // in the table.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.field)) + " '" + c.text + "'");
        FakeUi ui;
        JobParams p;
        // This copy lets a refused text be shown to leave the field's stored value as it was.
        const JobParams before = p;
        const bool taken = c.when == typing ? pole_zmienione(p, ui, c.field, c.text, c.separator)
                                            : pole_opuszczone(p, ui, c.field, c.text, c.separator);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(ui.last_kom(), c.status);
        // When the handler opened no message box, an empty text stands for "none", which matches
        // the table's "" entries.
        EXPECT_EQ(ui.messages.empty() ? "" : ui.messages.back(), std::string(c.box));
        if (!taken) {
            // The comparison goes through tekst_pola with '.' so that only the field under test is
            // checked, not the whole JobParams.
            EXPECT_EQ(tekst_pola(p, c.field, '.'), tekst_pola(before, c.field, '.'));
        }
    }
}

// Taken texts land in their named parameters. tekst_pola formats with the separator it is given,
// so a stored -3.25 reads back as "-3,25" with ','.
TEST(SettingsForm, GoodTextsReachTheirParameters) {
    FakeUi ui;
    JobParams p;
    EXPECT_TRUE(pole_zmienione(p, ui, C::Edit37, "2,5", ','));
    EXPECT_EQ(p.z_wysnad, 2.5);
    EXPECT_TRUE(pole_opuszczone(p, ui, C::Edit8, "40", '.'));
    EXPECT_EQ(p.jednplt, 40);
    EXPECT_TRUE(pole_zmienione(p, ui, C::Edit4, "-3.25", '.'));
    EXPECT_EQ(p.glebramki, -3.25);
    EXPECT_EQ(tekst_pola(p, C::Edit4, ','), "-3,25");
}

// zaznacz stores the box's state and returns the controls it switches, in the table's order. Most
// boxes enable their controls when on, but CheckBox3 disables Edit5 when on. CheckBox2 off keeps
// Edit3 enabled but read-only. CheckBox1 off makes both frame fields disabled and read-only.
// CheckBox4 and CheckBoxSimAuto switch no controls.
TEST(SettingsForm, CheckBoxesSetTheirParameterAndSwitchControls) {
    struct Case {
        SettingsControl box;
        bool on;
        std::vector<std::tuple<SettingsControl, bool, bool, bool>> controls;  // enabled, editable, grey
    };
    const Case cases[] = {
        {C::cb_usf,
         false,
         {{C::Edit30, false, true, true},
          {C::spe_proc, false, true, true},
          {C::RG_sciezka, false, true, true}}},
        {C::cb_usf,
         true,
         {{C::Edit30, true, true, false},
          {C::spe_proc, true, true, false},
          {C::RG_sciezka, true, true, false}}},
        {C::CheckBox2, false, {{C::Edit3, true, false, true}}},
        {C::CheckBox2, true, {{C::Edit3, true, true, false}}},
        {C::CheckBox3, true, {{C::Edit5, false, true, true}}},
        {C::CheckBox3, false, {{C::Edit5, true, true, false}}},
        {C::CheckBox1, true, {{C::Edit4, true, true, false}, {C::Edit2, true, true, false}}},
        {C::CheckBox1, false, {{C::Edit4, false, false, true}, {C::Edit2, false, false, true}}},
        {C::CheckBox4, false, {}},
        {C::CheckBoxSimAuto, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.box)) + (c.on ? " on" : " off"));
        JobParams p;
        // The states are compared by index, so the order zaznacz returns them in is part of its
        // contract.
        const auto states = zaznacz(p, c.box, c.on);
        EXPECT_EQ(zaznaczony(p, c.box), c.on);
        ASSERT_EQ(states.size(), c.controls.size());
        for (std::size_t i = 0; i < states.size(); ++i) {
            const auto& [name, enabled, editable, grey] = c.controls[i];
            EXPECT_EQ(states[i].kontrolka, name);
            EXPECT_EQ(states[i].wlaczona, enabled);
            EXPECT_EQ(states[i].edytowalna, editable);
            EXPECT_EQ(states[i].szara, grey);
        }
    }
    // This second part checks the stored values. CheckBox1 writes 1 into an integer field, and
    // CheckBoxDepth16 maps on and off to depth_bits 16 and 8.
    JobParams p;
    zaznacz(p, C::CheckBox1, true);
    EXPECT_EQ(p.czyramka, 1);
    zaznacz(p, C::CheckBox3, false);
    EXPECT_FALSE(p.czy1przebieg);
    zaznacz(p, C::CheckBoxSimAuto, true);
    EXPECT_TRUE(p.sim_auto);
    zaznacz(p, C::CheckBoxDepth16, true);
    EXPECT_EQ(p.depth_bits, 16);
    EXPECT_TRUE(zaznaczony(p, C::CheckBoxDepth16));
    zaznacz(p, C::CheckBoxDepth16, false);
    EXPECT_EQ(p.depth_bits, 8);
    EXPECT_FALSE(zaznaczony(p, C::CheckBoxDepth16)) << "8 bits is no 1 or 0 switch";
}

// Values stored outside the controls: czyramka 5 reads as unchecked while czyuwzgl_frez 5 reads as
// checked, rodz_anal 3 shows choice 0 and czy_gennrl 7 shows choice 1. wybierz stores a choice
// that reads back unchanged.
TEST(SettingsForm, StoredValuesNoControlShows) {
    JobParams p;
    p.czyramka = 5;
    p.czyuwzgl_frez = 5;
    p.rodz_anal = 3;
    EXPECT_FALSE(zaznaczony(p, C::CheckBox1));
    EXPECT_TRUE(zaznaczony(p, C::cb_usf));
    EXPECT_EQ(wybrany(p, C::RadioGroup4), 0);
    p.czy_gennrl = 7;
    EXPECT_EQ(wybrany(p, C::RadioGroup2), 1);
    wybierz(p, C::RG_sciezka, 2);
    EXPECT_EQ(p.rodz_usredn_y, 2);
    EXPECT_EQ(wybrany(p, C::RG_sciezka), 2);
}

// ustaw_separator keeps the first character and returns its code: 59 for ";", and 32 for " x",
// whose remaining text is ignored. An empty text or one starting with a byte above ASCII gives
// nullopt and keeps the previous separator.
TEST(SettingsForm, SeparatorFieldTakesItsFirstCharacter) {
    JobParams p;
    EXPECT_EQ(ustaw_separator(p, ";"), 59);
    EXPECT_EQ(p.znrozdzhp, ';');
    EXPECT_EQ(ustaw_separator(p, ""), std::nullopt);
    EXPECT_EQ(ustaw_separator(p, "\xC4\x85"), std::nullopt);
    EXPECT_EQ(p.znrozdzhp, ';');
    EXPECT_EQ(ustaw_separator(p, " x"), 32);
}

// An empty text gives no lines, a trailing newline adds no empty last line, and leading newlines
// give empty lines.
TEST(SettingsForm, MemoLines) {
    EXPECT_EQ(linie_tekstu(""), std::vector<std::string>{});
    EXPECT_EQ(linie_tekstu("G21\nG90"), (std::vector<std::string>{"G21", "G90"}));
    EXPECT_EQ(linie_tekstu("G21\n"), std::vector<std::string>{"G21"});
    EXPECT_EQ(linie_tekstu("\n\nM5"), (std::vector<std::string>{"", "", "M5"}));
}

// SetUp makes the temporary folder the program folder of the job's start state, so saved files
// land there.
struct SaveSettings : ::testing::Test {
    TempFolder dir;
    FakeUi ui;
    Job job;
    void SetUp() override { stan_poczatkowy(job, dir.path()); }
};

// The settings file must equal tekst_ustawien of the job. Each code file ends every line with
// CRLF, the last one included.
TEST_F(SaveSettings, WritesTheSettingsAndBothCodeFiles) {
    job.start_codes = {"G21", "G90"};
    job.stop_codes = {"M5"};
    ASSERT_TRUE(zapisz_ustawienia(job, ui));
    EXPECT_EQ(read_bytes(dir / "kyv.ini"), tekst_ustawien(job, ""));
    EXPECT_EQ(read_bytes(dir / "txt_start.txt"), "G21\r\nG90\r\n");
    EXPECT_EQ(read_bytes(dir / "txt_stop.txt"), "M5\r\n");
}

TEST_F(SaveSettings, AFailedWriteIsReportedAndKeepsTheOldFiles) {
    write_bytes(dir / "txt_stop.txt", "OLD\r\n");
    std::filesystem::create_directory(dir / "txt_start.txt");  // cannot be replaced by a file
    job.stop_codes = {"M5"};
    EXPECT_FALSE(zapisz_ustawienia(job, ui));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(read_bytes(dir / "txt_stop.txt"), "OLD\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "txt_start.txt"));
}

// Only the exact name "pl.lng" gives the 9 Polish lines. Other letter case, other languages, an
// empty name or a longer name give the 7 English lines.
TEST(HelpText, PolishOnlyForExactlyPlLng) {
    EXPECT_EQ(tekst_pomocy("pl.lng").size(), 9u);
    EXPECT_EQ(tekst_pomocy("pl.lng").front(),
              "Program jest przeznaczony do zamiany plików graficznych w formacie BMP");
    for (const char* name : {"PL.lng", "pl.LNG", "en.lng", "", "polski.lng"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(tekst_pomocy(name).size(), 7u);
        EXPECT_EQ(tekst_pomocy(name)[3],
                  "In its current version the program changes 1 pixel to 1 step in Y axis.");
    }
}

}  // namespace
}  // namespace velkaro
