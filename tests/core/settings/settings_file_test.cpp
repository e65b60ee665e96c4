// kyv.ini: value forms, read order, conversion errors, writing in place and atomically.
#include "core/settings/settings_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/settings/startup.h"
#include "core/text/error.h"
#include "settings_fixture.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::FakeUi;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// Each test gets an empty temp folder as the program folder, a FakeUi that records messages and
// koms, and a Job reset by stan_poczatkowy. read writes kyv.ini into that folder and loads it with
// wczytaj_ini, so every read goes through a real file.
struct SettingsFile : ::testing::Test {
    TempFolder dir;
    FakeUi ui;
    Job job;
    void SetUp() override { stan_poczatkowy(job, dir.path()); }
    void read(const std::string& text) {
        write_bytes(dir / "kyv.ini", text);
        wczytaj_ini(job, ui);
    }
};

// Each row is a file text plus checks on the params it loads. The job is reset before every row,
// so no row sees another's values. sep_char_cloud holds a character code: 59 gives ';', while a
// non-number, 0 or 300 leaves a space.
TEST_F(SettingsFile, ValueForms) {
    struct Case {
        const char* file;
        std::function<void(const JobParams&)> check;
    };
    const Case cases[] = {
        {"[param]\r\ncoile=0.5\r\n",
         [](const JobParams& p) {
             // Keys the file lacks keep their start-up values: sr_freza is 3, and all four
             // switches read as true.
             EXPECT_EQ(p.coile, 0.5);
             EXPECT_EQ(p.srfreza, 3.0);
             EXPECT_TRUE(p.czy_pok_post_pracy) << "a missing review_progress reads as \"1\"";
             EXPECT_TRUE(p.czy_auto_pokaz_3d);
             EXPECT_TRUE(p.czy1przebieg);
             EXPECT_TRUE(p.czykrpocalk);
         }},
        {"[PARAM]\nCZY1PRZEB=T\ndotint=yes\n",
         [](const JobParams& p) {
             // The key name matches in any case, but the value does not. Here "T" reads as false,
             // while "t" in the next row reads as true. "yes" and "n" both read as false.
             EXPECT_FALSE(p.czy1przebieg);
             EXPECT_FALSE(p.czykrpocalk);
         }},
        {"[param]\nczy1przeb=t\ndotint=n\n",
         [](const JobParams& p) {
             EXPECT_TRUE(p.czy1przebieg);
             EXPECT_FALSE(p.czykrpocalk);
         }},
        {"[param]\nauto_review=2\nreview_progress=0\n",
         [](const JobParams& p) {
             // For the 1/0 switches, any other text keeps the start-up value, here true.
             EXPECT_TRUE(p.czy_auto_pokaz_3d) << "any text but 1 or 0 keeps the value";
             EXPECT_FALSE(p.czy_pok_post_pracy);
         }},
        {"[param]\nsep_char_cloud=59\n", [](const JobParams& p) { EXPECT_EQ(p.znrozdzhp, ';'); }},
        {"[param]\nsep_char_cloud=x\n", [](const JobParams& p) { EXPECT_EQ(p.znrozdzhp, ' '); }},
        {"[param]\nsep_char_cloud=0\n", [](const JobParams& p) { EXPECT_EQ(p.znrozdzhp, ' '); }},
        {"[param]\nsep_char_cloud=300\n", [](const JobParams& p) { EXPECT_EQ(p.znrozdzhp, ' '); }},
        {"[param]\ndown25d= M3 S1000\nup25d=\nlanguage=pl.lng\n",
         [](const JobParams& p) {
             // Strings are kept exactly as written, including a leading blank and an empty value.
             EXPECT_EQ(p.zd_nad, " M3 S1000");
             EXPECT_EQ(p.zd_pod, "");
             EXPECT_EQ(p.werjez, "pl.lng");
         }},
        {"[param]\npr_pracy=-12\nmax_glebz=-1.5E-3\nplotter_unit=40\nksztalt_z=7\n",
         [](const JobParams& p) {
             // Integers may be negative, and decimals may use exponent form (-1.5E-3 reads as
             // -0.0015).
             EXPECT_EQ(p.predkpracy, -12);
             EXPECT_EQ(p.z_maxgleb, -0.0015);
             EXPECT_EQ(p.jednplt, 40) << "a stored plotter unit survives the start";
             EXPECT_EQ(p.ksztalt_z, 7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        stan_poczatkowy(job, dir.path());
        read(c.file);
        // No row may raise a message.
        EXPECT_TRUE(ui.messages.empty());
        c.check(job.params);
    }
}

// Folders come from the directory section by key. import is not named in the file, so it keeps its
// start-up path under the program folder.
TEST_F(SettingsFile, FoldersComeFromTheDirectorySection) {
    read("[directory]\r\ndane=C:\\cnc\r\nexp_plt=/srv/plt\r\n");
    EXPECT_EQ(job.folders.katdane, "C:\\cnc");
    EXPECT_EQ(job.folders.katplt, "/srv/plt");
    EXPECT_EQ(job.folders.katimport, dir.path().generic_string() + "/import");
}

// Values outside what the controls offer fall back to a default: direction 0 becomes 2 and
// plotter_unit 0 becomes 1016. Each such value leaves one kom naming the key, the value and the
// value used, so five bad keys give five koms and no message.
TEST_F(SettingsFile, ChoicesNoControlCanMakeBecomeDefaultsWithANote) {
    read("[param]\nrodzaj_analizy=5\nznakpozdzies=2\nrodz_usredn_y=3\ndirection=0\nplotter_unit=0\n");
    EXPECT_EQ(job.params.rodz_anal, 0);
    EXPECT_EQ(job.params.znakpozdzies, 0);
    EXPECT_EQ(job.params.rodz_usredn_y, 1);
    EXPECT_EQ(job.params.direction, 2);
    EXPECT_EQ(job.params.jednplt, 1016);
    ASSERT_EQ(ui.koms.size(), 5u);
    EXPECT_EQ(ui.koms[0], "Settings: rodzaj_analizy=5 is out of range, 0 used");
    EXPECT_TRUE(ui.messages.empty());
}

// A coile at or below 0, or above 100, loads 0.2 with one kom, and reading goes on to sr_freza. A
// very large number is treated the same way.
TEST_F(SettingsFile, PixelSizeOfZeroOrLessOrAbove100LoadsTheDefaultWithANote) {
    for (const char* text : {"0", "-0.5", "100.001", "99999999999"}) {
        SCOPED_TRACE(text);
        stan_poczatkowy(job, dir.path());
        // koms is cleared for each text, so the count covers this file only.
        ui.koms.clear();
        read(std::string("[param]\ncoile=") + text + "\nsr_freza=4\n");
        EXPECT_EQ(job.params.coile, 0.2);
        EXPECT_EQ(job.params.srfreza, 4.0) << "reading goes on";
        ASSERT_EQ(ui.koms.size(), 1u);
        EXPECT_EQ(ui.koms[0], std::string("Settings: coile=") + text + " is out of range, 0.2 used");
        EXPECT_TRUE(ui.messages.empty());
    }
}

// An empty number, or one in the other decimal form, stops reading at that key. One message names
// the key, the text and kyv.ini. pr_pracy, read before it, keeps 500, while sr_freza and the later
// max_glebz keep their start-up 3 and -2.
TEST_F(SettingsFile, ConversionErrorStopsAtThatKey) {
    struct Case {
        const char* name;
        char separator;
        const char* file;
        const char* message_part;
    };
    const Case cases[] = {
        {"comma file on a dot system", '.', "[param]\npr_pracy=500\nsr_freza=3,96\nmax_glebz=-5\n",
         "key \"sr_freza\": '3,96' is not a valid floating point value"},
        {"dot file on a comma system", ',', "[param]\npr_pracy=500\nsr_freza=3.96\nmax_glebz=-5\n",
         "key \"sr_freza\": '3.96' is not a valid floating point value"},
        {"empty number", '.', "[param]\npr_pracy=500\nsr_freza=\nmax_glebz=-5\n",
         "key \"sr_freza\": '' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        stan_poczatkowy(job, dir.path());
        // The separator is set after stan_poczatkowy, so each row's separator is the one in force
        // while reading.
        job.regional.decimal_separator = c.separator;
        read(c.file);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].find(c.message_part), std::string::npos) << ui.messages[0];
        EXPECT_NE(ui.messages[0].find("kyv.ini"), std::string::npos);
        EXPECT_EQ(job.params.predkpracy, 500) << "keys before the error stay";
        EXPECT_EQ(job.params.srfreza, 3.0);
        EXPECT_EQ(job.params.z_maxgleb, -2.0) << "keys after the error keep their start-up values";
    }
}

// An integer key refuses "4.5" with one message, and pr_pracy keeps its start-up 400.
TEST_F(SettingsFile, IntegerKeysRejectFractions) {
    read("[param]\npr_pracy=4.5\n");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("key \"pr_pracy\": '4.5' is not a valid integer value"), std::string::npos);
    EXPECT_EQ(job.params.predkpracy, 400);
}

// Saving over an existing file keeps the comment, the unknown key and the unknown section in
// place. COILE is replaced where it stands, in its stored spelling, and missing param keys follow
// the last existing one. versja in Program is rewritten, and the directory section is added after
// it. A second save must give identical bytes.
TEST_F(SettingsFile, WritingKeepsUnknownKeysAndReplacesInPlace) {
    write_bytes(dir / "kyv.ini", "; mine\n[param]\nmine=1\nCOILE=9\n\n[Other]\nx=y\n[Program]\nversja=1\n");
    job.params.coile = 0.25;
    zapisz_ini(job);
    const std::string text = read_bytes(dir / "kyv.ini");
    // rfind with start position 0 can only match at 0, so this checks that the text begins with
    // the prefix.
    EXPECT_EQ(text.rfind("; mine\r\n[param]\r\nmine=1\r\nCOILE=0.25\r\npr_pracy=400\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("review_progress=0\r\n\r\n[Other]\r\nx=y\r\n[Program]\r\nversja=20141216\r\n\r\n"
                        "[directory]\r\ndane="),
              std::string::npos)
        << text;
    zapisz_ini(job);
    EXPECT_EQ(read_bytes(dir / "kyv.ini"), text) << "a second save is byte-identical";
}

// For both separators, values saved by zapisz_ini must read back the same. A 15-digit coile and
// 1e-7 keep their exact double. ';' survives as sep_char_cloud, and the switches, strings and a
// non-ASCII folder path keep their values. The form taking ui returns true when the save works.
TEST_F(SettingsFile, WrittenValuesReadBackWithEitherSeparator) {
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        job.regional.decimal_separator = separator;
        JobParams& p = job.params;
        p.coile = 0.123456789012345;
        p.srfreza = 1e-7;
        p.znrozdzhp = ';';
        p.czy1przebieg = false;
        p.czykrpocalk = false;
        p.czy_auto_pokaz_3d = false;
        p.czy_pok_post_pracy = true;
        p.jednplt = 40;
        p.zd_nad = "M3 S12000";
        p.werjez = "pl.lng";
        job.folders.katimport = "/data/zdjęcia";
        ASSERT_TRUE(zapisz_ini(job, ui));
        // A fresh Job gets the same folder and separator before it reads, so only the file carries
        // the values.
        Job back;
        stan_poczatkowy(back, dir.path());
        back.regional.decimal_separator = separator;
        wczytaj_ini(back, ui);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(back.params.coile, p.coile);
        EXPECT_EQ(back.params.srfreza, p.srfreza);
        EXPECT_EQ(back.params.znrozdzhp, ';');
        EXPECT_FALSE(back.params.czy1przebieg);
        EXPECT_FALSE(back.params.czykrpocalk);
        EXPECT_FALSE(back.params.czy_auto_pokaz_3d);
        EXPECT_TRUE(back.params.czy_pok_post_pracy);
        EXPECT_EQ(back.params.jednplt, 40);
        EXPECT_EQ(back.params.zd_nad, "M3 S12000");
        EXPECT_EQ(back.params.werjez, "pl.lng");
        EXPECT_EQ(back.folders.katimport, "/data/zdjęcia");
    }
}

// With everything at its default, no velkaro section is written. Any differing setting adds the
// section after the param keys, which stay byte for byte, and the section holds only the differing
// keys. tool_angle 90 counts as the default and drops out. With the shape back at none, the whole
// section goes. The machine, simulation and depth keys follow the same rule and read back equal.
TEST_F(SettingsFile, OwnSectionHoldsOnlySettingsThatDifferFromTheirDefaults) {
    zapisz_ini(job);
    const std::string defaults = read_bytes(dir / "kyv.ini");
    EXPECT_EQ(defaults.find("[velkaro]"), std::string::npos);

    job.params.tool_shape = ToolShape::v;
    job.params.tool_angle = 60.5;
    zapisz_ini(job);
    const std::string shaped = read_bytes(dir / "kyv.ini");
    EXPECT_EQ(shaped.substr(0, defaults.size()), defaults) << "the param keys stay as they were";
    EXPECT_EQ(shaped.substr(defaults.size()), "\r\n[velkaro]\r\ntool_shape=v\r\ntool_angle=60.5\r\n");

    Job back;
    stan_poczatkowy(back, dir.path());
    wczytaj_ini(back, ui);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(back.params.tool_shape, ToolShape::v);
    EXPECT_EQ(back.params.tool_angle, 60.5);

    // Setting tool_angle back to 90 removes only its own line.
    job.params.tool_angle = 90;
    zapisz_ini(job);
    EXPECT_EQ(read_bytes(dir / "kyv.ini"), defaults + "\r\n[velkaro]\r\ntool_shape=v\r\n");
    job.params.tool_shape = ToolShape::none;
    zapisz_ini(job);
    EXPECT_EQ(read_bytes(dir / "kyv.ini"), defaults) << "back at the defaults, the section goes";

    job.params.machine.rate_z = 600;
    job.params.machine.accel_x = 50.5;
    job.params.machine.junction = 0.02;
    job.params.machine.idle_delay_ms = 0;
    job.params.machine.arc_tolerance = 0.005;
    zapisz_ini(job);
    EXPECT_EQ(read_bytes(dir / "kyv.ini"),
              defaults +
                  "\r\n[velkaro]\r\nmachine_rate_z=600\r\nmachine_accel_x=50.5\r\nmachine_junction=0.02\r\n"
                  "machine_idle_delay=0\r\nmachine_arc_tolerance=0.005\r\n");
    Job machine;
    stan_poczatkowy(machine, dir.path());
    wczytaj_ini(machine, ui);
    EXPECT_EQ(machine.params.machine, job.params.machine);

    // Resetting machine to {} puts all its keys back at their defaults, so only the sim keys are
    // written.
    job.params.machine = {};
    job.params.sim_cell = 0.05;
    job.params.sim_stock_top = -1.5;
    job.params.sim_auto = true;
    zapisz_ini(job);
    EXPECT_EQ(read_bytes(dir / "kyv.ini"),
              defaults + "\r\n[velkaro]\r\nsim_cell=0.05\r\nsim_stock_top=-1.5\r\nsim_auto=1\r\n");
    Job simulated;
    stan_poczatkowy(simulated, dir.path());
    wczytaj_ini(simulated, ui);
    EXPECT_EQ(simulated.params.sim_cell, 0.05);
    EXPECT_EQ(simulated.params.sim_stock_top, -1.5);
    EXPECT_TRUE(simulated.params.sim_auto);

    // A sim_cell and sim_stock_top of 0 and a false sim_auto count as defaults, so only depth_bits
    // 16 is written.
    job.params.sim_cell = 0;
    job.params.sim_stock_top = 0;
    job.params.sim_auto = false;
    job.params.depth_bits = 16;
    zapisz_ini(job);
    EXPECT_EQ(read_bytes(dir / "kyv.ini"), defaults + "\r\n[velkaro]\r\ndepth_bits=16\r\n");
    Job deep;
    stan_poczatkowy(deep, dir.path());
    wczytaj_ini(deep, ui);
    EXPECT_EQ(deep.params.depth_bits, 16);
}

// A refused value in the velkaro section gives one message with the key and the text, and nothing
// in the velkaro section is applied from that key on. The param keys before it stay. tool_angle
// keeps the 45 set before reading, and the machine profile stays at its default. Even bytes that
// form no text are only refused.
TEST_F(SettingsFile, RefusedOwnValueStopsReadingAndKeepsTheSetting) {
    struct Case {
        const char* file;
        const char* message_part;
    };
    const Case cases[] = {
        {"[velkaro]\ntool_shape=cone\n", "key \"tool_shape\": 'cone' is not a valid cutter shape"},
        {"[velkaro]\ntool_shape=ball\ntool_angle=180\n",
         "key \"tool_angle\": '180' is not a valid cutter angle"},
        {"[velkaro]\ntool_angle=0\n", "'0' is not a valid cutter angle"},
        {"[velkaro]\ntool_angle=nan\n", "'nan' is not a valid cutter angle"},
        {"[velkaro]\ntool_angle=\xFF\x01\n", "is not a valid cutter angle"},
        {"[velkaro]\nmachine_rate_x=0\n",
         "key \"machine_rate_x\": '0' is not a valid maximum rate (mm/min above 0)"},
        {"[velkaro]\nmachine_accel_z=-5\n", "key \"machine_accel_z\": '-5' is not a valid acceleration"},
        {"[velkaro]\nmachine_junction=fast\n", "key \"machine_junction\": 'fast' is not a valid junction"},
        {"[velkaro]\nmachine_junction=-1\n", "key \"machine_junction\": '-1' is not a valid junction"},
        {"[velkaro]\nmachine_idle_delay=256\n",
         "key \"machine_idle_delay\": '256' is not a valid idle delay (a whole number of ms from 0 to 255)"},
        {"[velkaro]\nmachine_idle_delay=1.5\n",
         "key \"machine_idle_delay\": '1.5' is not a valid idle delay"},
        {"[velkaro]\nmachine_arc_tolerance=0\n",
         "key \"machine_arc_tolerance\": '0' is not a valid arc tolerance (mm above 0)"},
        {"[velkaro]\nsim_cell=-0.1\n", "key \"sim_cell\": '-0.1' is not a valid cell size"},
        {"[velkaro]\nsim_stock_top=inf\n", "key \"sim_stock_top\": 'inf' is not a valid stock top"},
        {"[velkaro]\nsim_auto=yes\n", "key \"sim_auto\": 'yes' is not a valid switch"},
        {"[velkaro]\ndepth_bits=12\n", "key \"depth_bits\": '12' is not a valid depth (8 or 16 bits)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ui.messages.clear();
        stan_poczatkowy(job, dir.path());
        // The angle is set before reading, so a refused angle can be seen to leave it unchanged.
        job.params.tool_angle = 45;
        read(std::string("[param]\ncoile=0.5\n") + c.file);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].find(c.message_part), std::string::npos) << ui.messages[0];
        EXPECT_EQ(job.params.coile, 0.5) << "the param keys are read first";
        EXPECT_EQ(job.params.tool_angle, 45) << "a refused value leaves the setting as it was";
        EXPECT_EQ(job.params.machine, MachineProfile{});
    }
    // The section name, key names and value match in any case, and a blank and a tab around "BALL"
    // are trimmed. 1e-3 is a valid angle.
    read("[VELKARO]\nTool_Shape= BALL\t\ntool_angle=1e-3\n");
    EXPECT_EQ(job.params.tool_shape, ToolShape::ball);
    EXPECT_EQ(job.params.tool_angle, 0.001);
}

TEST_F(SettingsFile, SettingsInWindows1250AreReadAsSuch) {
    // The literal is split after the hex escape because a hex escape takes every hex digit that
    // follows, so "\xEAc" would be read as a single escape.
    read(
        "[directory]\r\nimport=C:\\zdj\xEA"
        "cia\r\n");
    EXPECT_EQ(job.folders.katimport, "C:\\zdjęcia");
}

// With katgl pointing at a folder that does not exist, the form taking ui returns false and shows
// one message naming kyv.ini, while the form without ui throws Error.
TEST_F(SettingsFile, WriteFailureIsReported) {
    job.folders.katgl = (dir / "no such folder").string();
    EXPECT_FALSE(zapisz_ini(job, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("kyv.ini"), std::string::npos);
    EXPECT_THROW(zapisz_ini(job), Error);
}

}  // namespace
}  // namespace velkaro
