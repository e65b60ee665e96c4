// The command line's relief keeps neither the per-pixel table nor the toolpath: its file, the
// statistics, the bounds and the line count must be exactly those of a run that keeps both.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <tuple>

#include "core/formats/ply.h"
#include "core/formats/point_cloud.h"
#include "core/formats/stl_export.h"
#include "core/io/file_io.h"
#include "core/relief/brightness.h"
#include "core/relief/relief25d.h"
#include "core/relief/relief3d.h"
#include "relief_fixture.h"
#include "support/scoped_threads.h"

namespace velkaro {
namespace {

// A noisy 41 x 29 picture with a few flat stretches, so that runs of equal depth occur too.
Job noisy_job() {
    // The fixed seed gives the same noise on every call, so the kept run and the file-only run see
    // the same picture. Pixels where (x / 7 + y / 5) % 3 is 0 are set to 200, which makes blocks
    // of equal brightness.
    std::mt19937 random(23);
    std::vector<std::vector<int>> rows(29, std::vector<int>(41));
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 41; ++x)
            rows[y][x] = (x / 7 + y / 5) % 3 == 0 ? 200 : static_cast<int>(random() % 256);
    return test::grey_job(rows);
}

// The written file as text, the generator's result, and the job afterwards, so that bounds,
// statistics and tables can be compared.
struct Generated {
    std::string file;
    ReliefResult result;
    Job job;
};

// Builds a fresh noisy job and applies the setting change. It sets both keep flags to the same
// value, fills the pixel table from the picture, then runs the chosen generator with the fixed
// clock into its own folder.
Generated generate(const std::function<void(JobParams&)>& set, bool czy_25d, bool keep,
                   const std::string& name) {
    Generated run{{}, {}, noisy_job()};
    Job& job = run.job;
    job.start_codes = {"M03 S10000"};
    job.stop_codes = {"M05"};
    set(job.params);
    job.relief.keep_pixel_table = keep;
    job.relief.keep_toolpath = keep;
    test::FakeUi ui;
    // The fill must come before generation. With keep false the job has a pixel table of width 0
    // after the fill, as the second test checks.
    wypelnij_tablpkt_obrazkiem(job, ui);
    const auto file = test::temp_folder(name) / "out.cnc";
    run.result = czy_25d ? generuj_ufrez25d(job, ui, file, test::fixed_time)
                         : generuj_ufrez(job, ui, file, test::fixed_time);
    run.file = read_file(file);
    return run;
}

TEST(ReliefFileOnly, WritesTheSameFileAsARunThatKeepsItsTables) {
    // The shared variants, plus a ball cutter with the feed rule and depth mode 1 (rodz_anal = 1),
    // both on the 3D generator.
    std::vector<test::ReliefVariant> cases = test::relief_variants();
    cases.push_back({"ball_cutter",
                     [](JobParams& p) {
                         p.tool_shape = ToolShape::ball;
                         p.czyuwzglgl = 1;
                     },
                     false});
    cases.push_back({"mode1", [](JobParams& p) { p.rodz_anal = 1; }, false});
    // Every case runs with one and with two threads, so the file may not depend on the thread
    // count.
    for (const int threads : {1, 2}) {
        test::ScopedThreads count(threads);
        for (const test::ReliefVariant& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
            const Generated kept = generate(c.set, c.czy_25d, true, std::string(c.name) + "_kept");
            const Generated file_only = generate(c.set, c.czy_25d, false, std::string(c.name) + "_file_only");
            EXPECT_EQ(file_only.file, kept.file);
            EXPECT_EQ(file_only.result.lines, kept.result.lines);
            EXPECT_EQ(file_only.result.bytes, kept.result.bytes);
            // Only the kept run holds toolpath points. The file-only run has no point lines and a
            // pixel table of width 0, yet its line and byte counts match.
            EXPECT_FALSE(kept.job.geometry.tabl_cnc.empty());
            EXPECT_TRUE(file_only.job.geometry.tabl_cnc.empty());
            EXPECT_TRUE(file_only.result.point_lines.empty());
            EXPECT_EQ(file_only.job.relief.tabl_punktow.width(), 0);
            const BrightnessStats &a = file_only.job.relief.stats, &b = kept.job.relief.stats;
            // The brightness statistics and the bounds must come out equal even though the
            // file-only run never keeps the whole table.
            EXPECT_EQ(std::tie(a.minjas, a.maxjas, a.srjas), std::tie(b.minjas, b.maxjas, b.srjas));
            const Geometry &ga = file_only.job.geometry, &gb = kept.job.geometry;
            EXPECT_EQ(std::tie(ga.pmin.x, ga.pmin.y, ga.pmin.z, ga.pmax.x, ga.pmax.y, ga.pmax.z),
                      std::tie(gb.pmin.x, gb.pmin.y, gb.pmin.z, gb.pmax.x, gb.pmax.y, gb.pmax.z));
        }
    }
}

// The point cloud, PLY and STL writers read the picture and the statistics of the fill; with
// depths by the picture's own range (mode 1) the statistics matter.
TEST(ReliefFileOnly, PictureWritersWriteTheSameFilesWithoutThePixelTable) {
    // files[0] holds the files from the run that keeps the pixel table and files[1] those from the
    // run without it, each in the order xyz, PLY, STL.
    std::string files[2][3];
    for (const bool keep : {true, false}) {
        Job job = noisy_job();
        job.params.rodz_anal = 1;
        job.relief.keep_pixel_table = keep;
        test::FakeUi ui;
        wypelnij_tablpkt_obrazkiem(job, ui);
        const auto dir = test::temp_folder(keep ? "writers_kept" : "writers_file_only");
        exportdochmpkt(job, ui, dir / "p.xyz", ' ');
        exportdoply(job, ui, dir / "p.ply", "");
        exportdostl(job, ui, dir / "p.stl");
        std::string* out = files[keep ? 0 : 1];
        out[0] = read_file(dir / "p.xyz");
        out[1] = read_file(dir / "p.ply");
        out[2] = read_file(dir / "p.stl");
        // 41 is the picture's width, so a kept table spans every column.
        EXPECT_EQ(job.relief.tabl_punktow.width(), keep ? 41 : 0);
    }
    for (int i = 0; i < 3; ++i) {
        // Requiring non-empty kept files keeps two empty outputs from passing as equal.
        EXPECT_FALSE(files[0][i].empty());
        EXPECT_EQ(files[1][i], files[0][i]) << "file " << i;
    }
}

}  // namespace
}  // namespace velkaro
