// Start-up in a program folder: the seven folders, the default settings file, a second start.
#include "core/settings/startup.h"

#include <gtest/gtest.h>

#include "core/settings/settings_file.h"
#include "settings_fixture.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::FakeUi;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// Builds the expected default kyv.ini for program folder p: CRLF lines, dane and exp_cnc both
// pointing at p/CNC, and coile passed in because its decimal separator follows the regional
// setting.
std::string default_file(const std::string& p, const char* coile) {
    return "[Program]\r\nversja=20141216\r\n\r\n"
           "[directory]\r\ndane=" +
           p + "/CNC\r\nimport=" + p + "/import\r\nexp_xyz=" + p + "/xyz\r\nexp_plt=" + p +
           "/plt\r\nexp_cnc=" + p +
           "/CNC\r\n\r\n"
           "[param]\r\npr_pracy=400\r\nsr_freza=3\r\nmax_glebz=-2\r\nmin_glebz=0\r\nsep_char_cloud=32\r\n"
           "wys_znad=2\r\nskoky=1\r\ncoile=" +
           std::string(coile) +
           "\r\nrodzaj_analizy=0\r\nksztalt_z=0\r\n"
           "czyramka=0\r\nczy_gennrl=1\r\nodlramki=1\r\nznakpozdzies=0\r\nczy_uwzgl_sr_frez=0\r\n"
           "proc_rob_sr_freza=10\r\nrodz_usredn_y=1\r\nczy_uwzgl_gleb=0\r\npr_pracy_min=50\r\nczy1przeb=t\r\n"
           "maxgl1przeb=2\r\nlanguage=en.lng\r\ndotint=t\r\ndown25d=M03\r\nup25d=M05\r\ndirection=2\r\n"
           "plotter_unit=1016\r\nauto_review=1\r\nreview_progress=0\r\n";
}

// Each separator gets its own empty folder. The first start creates the seven folders, writes the
// default file with coile in that separator, shows no message, sets jednplt to 1016, and records
// katgl without the trailing separator it was given.
TEST(Startup, FirstStartCreatesTheFoldersAndTheDefaultFile) {
    for (const auto& [separator, coile] : {std::pair{'.', "0.2"}, std::pair{',', "0,2"}}) {
        SCOPED_TRACE(separator);
        TempFolder dir;
        FakeUi ui;
        Job job;
        job.regional.decimal_separator = separator;
        // Appending "" gives the path a trailing separator. The katgl check below shows that this
        // separator is not kept.
        form_create(job, ui, dir.path() / "");
        for (const char* name : {"CNC", "import", "lang", "xyz", "ply", "stl", "plt"})
            EXPECT_TRUE(std::filesystem::is_directory(dir / name)) << name;
        // generic_string uses forward slashes, matching the paths default_file writes.
        EXPECT_EQ(read_bytes(dir / "kyv.ini"), default_file(dir.path().generic_string(), coile));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(job.params.jednplt, 1016);
        EXPECT_EQ(job.folders.katgl, dir.path().generic_string());

        const std::string first = read_bytes(dir / "kyv.ini");
        Job again;
        again.regional.decimal_separator = separator;
        // The second start reads the file written by the first, this time given a path without a
        // trailing separator.
        form_create(again, ui, dir.path());
        // Saving after reading must reproduce every byte, so the reading and writing of each key
        // agree.
        ASSERT_TRUE(zapisz_ini(again, ui));
        EXPECT_EQ(read_bytes(dir / "kyv.ini"), first) << "a second start and save change no byte";
    }
}

// form_create sets these values whatever the job held before: coile back to 0.2, tabl_cnc emptied,
// pcg and pmin set to fixed points, ilm_pp set to 4, and katcnc made equal to katdane.
TEST(Startup, SetsTheStartStateAroundTheSettings) {
    TempFolder dir;
    FakeUi ui;
    Job job;
    job.params.coile = 7;
    job.geometry.tabl_cnc.push_back(pkt_cnc{});
    job.geometry.pmin = pktstl{1, 2, 3};
    job.geometry.ilm_pp = 9;
    form_create(job, ui, dir.path());
    EXPECT_EQ(job.versja, "20141216");
    EXPECT_EQ(job.params.coile, 0.2);
    EXPECT_TRUE(job.geometry.tabl_cnc.empty());
    EXPECT_EQ(job.geometry.pcg, (pkt_cnc{{0, 0, 0}, 2, 10}));
    EXPECT_EQ(job.geometry.pmin, (pktstl{100000, 100000, 100000}));
    EXPECT_EQ(job.geometry.ilm_pp, 4);
    EXPECT_EQ(job.folders.katcnc, job.folders.katdane);
}

// A settings file naming only dane: that folder becomes katdane but is not created, while the
// program folder's own CNC folder still is.
TEST(Startup, NamedOutputFolderIsTakenButNotCreated) {
    TempFolder dir;
    FakeUi ui;
    const std::string elsewhere = (dir / "elsewhere").generic_string();
    write_bytes(dir / "kyv.ini", "[directory]\r\ndane=" + elsewhere + "\r\n");
    Job job;
    form_create(job, ui, dir.path());
    EXPECT_EQ(job.folders.katdane, elsewhere);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "CNC"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
}

// The program folder is a regular file, so creating the folders fails silently. Only the settings
// write is reported, with a message naming kyv.ini, and the defaults are still loaded.
TEST(Startup, UnusableProgramFolderIsReportedAndStartGoesOn) {
    TempFolder dir;
    FakeUi ui;
    write_bytes(dir / "file", "x");
    Job job;
    form_create(job, ui, dir / "file");
    ASSERT_EQ(ui.messages.size(), 1u) << "only the settings write is reported, not the folders";
    EXPECT_NE(ui.messages[0].find("kyv.ini"), std::string::npos);
    EXPECT_EQ(job.params.jednplt, 1016);
}

}  // namespace
}  // namespace velkaro
