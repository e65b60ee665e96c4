// Depth from 16-bit samples: the levels of both analysis modes, every user of the depth taking
// them, and an 8-bit picture's files unchanged whatever depth_bits says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "core/formats/ply.h"
#include "core/formats/point_cloud.h"
#include "core/formats/stl_export.h"
#include "core/picture/picture_test_util.h"
#include "core/relief/brightness.h"
#include "core/relief/load_picture.h"
#include "core/relief/relief25d.h"
#include "core/relief/relief3d.h"
#include "core/sim/deviation.h"
#include "relief_fixture.h"

namespace velkaro {
namespace {

using test::FakeUi;

/// A job whose picture has the grey 16-bit samples `rows` (top row first) beside their 8-bit
/// reduction, with depth_bits 16.
Job deep_job(const std::vector<std::vector<int>>& rows) {
    // grey_job with no rows supplies only the settings; the picture is replaced below.
    Job job = test::grey_job({});
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    job.picture.obraz = Bitmap(w, h);
    job.picture.deep = DeepSamples(w, h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = rows[y][x];
            job.picture.deep.row(y)[x] = static_cast<std::uint16_t>(v);
            // 65535 / 255 = 257, so each sample divided by 257 and rounded gives its 8-bit grey;
            // for example, 40000 gives 155.6, which becomes 156.
            const auto b = static_cast<std::uint32_t>(std::lround(v / 257.0));
            job.picture.obraz.set_pixel(x, y, rgb(b, b, b));
        }
    job.picture.maxx = w;
    job.picture.maxy = h;
    job.params.depth_bits = 16;
    return job;
}

/// z_mingleb - |z_maxgleb - z_mingleb| x f as a relief Z.
float expected_z(const JobParams& p, long double f) {
    return static_cast<float>(static_cast<double>(
        p.z_mingleb - std::fabs(static_cast<long double>(p.z_maxgleb) - p.z_mingleb) * f));
}

TEST(DeepDepth, LevelsFollowTheSixteenBitFractionInBothModes) {
    const std::vector<std::vector<int>> rows = {{0, 1, 6553, 6554}, {32767, 40000, 65534, 65535}};
    for (int mode : {0, 1}) {
        // The second pair puts z_maxgleb above z_mingleb; the absolute difference still gives a
        // range 2 deep, going down from 1.
        for (const auto& [low, high] : {std::pair{-4.0, 1.0}, std::pair{3.0, 1.0}}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " z_maxgleb " + std::to_string(low));
            Job job = deep_job(rows);
            job.params.rodz_anal = mode;
            job.params.z_maxgleb = low;
            job.params.z_mingleb = high;
            FakeUi ui;
            BrightnessPlane plane;
            brightness_test(job, ui, &plane);
            ASSERT_EQ(plane.white(), 65535);
            EXPECT_EQ(job.relief.stats.minjas16, 0);
            EXPECT_EQ(job.relief.stats.maxjas16, 65535);
            // The levels are indexed by plane value, so any sample up to 65535 is a valid index.
            const DepthLevels levels = depth_levels(job.params, job.relief.stats, plane.white());
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x) {
                    const int v = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                    const int j = plane.at(x, 1 - y);  // the test's row 0 is the picture's bottom
                    ASSERT_EQ(j, v);
                    // The samples span 0 to 65535, so both modes give the full-scale fraction.
                    const long double f = (65535 - v) / 65535.0L;
                    // EXPECT_FLOAT_EQ allows four ulps, which absorbs the float conversion of the
                    // long double formula.
                    EXPECT_FLOAT_EQ(levels[static_cast<std::size_t>(j)].z, expected_z(job.params, f)) << v;
                    EXPECT_DOUBLE_EQ(levels[static_cast<std::size_t>(j)].procgleb, static_cast<double>(f));
                }
        }
    }
    // Mode 1 takes the samples' own range, not the full scale.
    Job job = deep_job({{1000, 2000, 3000}});
    job.params.rodz_anal = 1;
    job.params.z_maxgleb = -3;
    FakeUi ui;
    BrightnessPlane plane;
    brightness_test(job, ui, &plane);
    const DepthLevels levels = depth_levels(job.params, job.relief.stats, plane.white());
    EXPECT_FLOAT_EQ(levels[3000].z, 0);
    EXPECT_FLOAT_EQ(levels[2000].z, -1.5f);
    EXPECT_FLOAT_EQ(levels[1000].z, -3);
}

TEST(DeepDepth, ColourBrightnessIsTheRoundedMeanOfTheSamples) {
    struct Case {
        std::uint16_t r, g, b;
        std::int32_t brightness;
    } cases[] = {{1, 0, 0, 0},
                 {1, 1, 0, 1},
                 {65535, 65535, 65535, 65535},
                 {65535, 0, 0, 21845},
                 {65535, 65535, 0, 43690},
                 {2, 2, 1, 2},
                 {100, 200, 301, 200}};
    // The brightness is the rounded mean of the channels: 1, 1, 0 gives 0.67, which becomes 1; 2,
    // 2, 1 gives 1.67, which becomes 2; 65535, 0, 0 gives 21845; 100, 200, 301 gives 200.33, which
    // becomes 200.
    for (const Case& c : cases) {
        DeepSamples d(1, 1, 3);
        d.row(0)[0] = c.r;
        d.row(0)[1] = c.g;
        d.row(0)[2] = c.b;
        EXPECT_EQ(d.brightness(0, 0), c.brightness) << c.r << " " << c.g << " " << c.b;
    }
}

/// Every file the relief writers make of `job`, each as bytes, named.
std::vector<std::pair<std::string, std::string>> all_outputs(Job job, const std::string& folder) {
    const auto dir = test::temp_folder(folder);
    FakeUi ui;
    std::vector<std::pair<std::string, std::string>> files;
    auto keep = [&](const std::string& name) { files.emplace_back(name, read_file(dir / name)); };
    // Each variant runs on its own copy of the job, so one variant's settings never reach the
    // next.
    for (const test::ReliefVariant& v : test::relief_variants()) {
        Job run = job;
        v.set(run.params);
        const std::string name = std::string(v.name) + ".cnc";
        // test::fixed_time makes any time written into the programs the same in both runs, so the
        // bytes can match.
        if (v.czy_25d)
            generuj_ufrez25d(run, ui, dir / name, test::fixed_time);
        else
            generuj_ufrez(run, ui, dir / name, test::fixed_time);
        keep(name);
    }
    // An extra program uses a ball cutter with mode 1, adding compensation and the
    // statistics-based range to the comparison.
    Job shaped = job;
    shaped.params.tool_shape = ToolShape::ball;
    shaped.params.rodz_anal = 1;
    generuj_ufrez(shaped, ui, dir / "ball.cnc", test::fixed_time);
    keep("ball.cnc");
    exportdoply(job, ui, dir / "a.ply", "");
    keep("a.ply");
    exportdochmpkt(job, ui, dir / "a.xyz", ' ');
    keep("a.xyz");
    exportdostl(job, ui, dir / "a.stl");
    keep("a.stl");
    // The files come back in a fixed order, so two runs can be compared pair by pair.
    return files;
}

TEST(DeepDepth, AnEightBitPictureGivesTheSameFilesWhateverDepthBitsSays) {
    // A fixed seed gives the same random 13 x 9 picture every run.
    std::mt19937 random(5);
    std::vector<std::vector<int>> rows(9, std::vector<int>(13));
    for (auto& row : rows)
        for (int& v : row) v = static_cast<int>(random() % 256);
    // The picture is built from 8-bit rows alone, so setting depth_bits to 16 must leave every
    // output byte unchanged.
    Job eight = test::grey_job(rows);
    Job sixteen = eight;
    sixteen.params.depth_bits = 16;
    const auto a = all_outputs(eight, "deep_8"), b = all_outputs(sixteen, "deep_16");
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].second == b[i].second) << a[i].first;
}

/// A dome of 16-bit samples: 65535 at the rim falling smoothly to `low` at the centre.
std::vector<std::vector<int>> dome(int side, int low) {
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(side), std::vector<int>(side));
    // c is the centre in pixel coordinates; for side 128 it is 63.5, between pixels, so no sample
    // reaches low exactly.
    const double c = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // r is the distance from the centre divided by c and capped at 1, so the corners
            // outside the inscribed circle stay at 65535.
            const double r = std::min(1.0, std::hypot(x - c, y - c) / c);
            rows[y][x] = static_cast<int>(std::lround(low + (65535 - low) * r * r));
        }
    return rows;
}

TEST(DeepDepth, PlyAndReliefTakeEverySampleDepth) {
    const auto rows = dome(128, 6553);
    Job job = deep_job(rows);
    job.params.z_maxgleb = -5;
    const auto dir = test::temp_folder("deep_dome");
    FakeUi ui;
    exportdoply(job, ui, dir / "dome.ply", "");
    const auto lines = test::file_lines(dir / "dome.ply");
    // The vertices follow the end_header line, one per line, in the order X Y Z, top row first.
    const auto first = std::find(lines.begin(), lines.end(), "end_header") - lines.begin() + 1;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            std::istringstream in(lines[static_cast<std::size_t>(first + y * 128 + x)]);
            double px = 0, py = 0, pz = 0;
            in >> px >> py >> pz;
            const int v = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // A dome sample v should lie at -5 x (65535 - v) / 65535; the tolerance is half of
            // 0.001.
            ASSERT_NEAR(pz, -5.0 * (65535 - v) / 65535, 0.0005 + 1e-9) << x << ", " << y;
        }

    // The relief's Z words: at least a thousand depths, where 8 bits leave a few dozen.
    auto depths = [&](Job run) {
        generuj_ufrez(run, ui, dir / "dome.cnc", test::fixed_time);
        std::set<std::string> z;
        for (const std::string& line : test::file_lines(dir / "dome.cnc")) {
            const auto at = line.find('Z');
            if (at != std::string::npos && line.find(';') == std::string::npos) z.insert(line.substr(at));
        }
        return z.size();
    };
    EXPECT_GE(depths(job), 1000u);
    Job eight = job;
    eight.params.depth_bits = 8;
    // At 8 bits the depth has at most 256 grey levels, so the distinct Z words stay far fewer.
    EXPECT_LT(depths(eight), 260u);
}

TEST(DeepDepth, TargetAndDepthLayerTakeTheSampleDepth) {
    // The samples are 65535 and 30000 in the top row and 1 and 0 in the bottom row; the target
    // counts rows from the bottom, while the fill's table counts them from the top.
    Job job = deep_job({{65535, 30000}, {1, 0}});
    job.params.z_maxgleb = -4;
    FakeUi ui;
    const ReliefTarget target = relief_target(job, ui);
    double z = 0;
    ASSERT_TRUE(target.z_at(0.2, 0, z));  // pixel (1, 1) from the top: the bottom row's right
    EXPECT_FLOAT_EQ(static_cast<float>(z), expected_z(job.params, 1.0L));
    // (0.2, 0.2) is the top row's right pixel, sample 30000.
    ASSERT_TRUE(target.z_at(0.2, 0.2, z));
    EXPECT_FLOAT_EQ(static_cast<float>(z), expected_z(job.params, (65535 - 30000) / 65535.0L));
    wypelnij_tablpkt_obrazkiem(job, ui);
    // The fill's row 0 is the picture's top row, so (1, 0) holds 30000 and (0, 1) holds the
    // bottom-left sample 1.
    EXPECT_DOUBLE_EQ(job.relief.tabl_punktow.at(1, 0).glebokosc,
                     static_cast<double>(0 - 4 * ((65535 - 30000) / 65535.0L)));
    EXPECT_DOUBLE_EQ(job.relief.tabl_punktow.at(0, 1).glebokosc,
                     static_cast<double>(0 - 4 * ((65535 - 1) / 65535.0L)));
}

TEST(DeepDepth, LoadingKeepsTheSamplesAndOffersThemOnce) {
    const auto dir = test::temp_folder("deep_load");
    // A 2 x 2 grey PNG of 16-bit samples; row 1 starts with the third sample, 30000.
    std::ofstream(dir / "depth.png", std::ios::binary) << test::png16_grey(2, {0, 1000, 30000, 65535});
    std::filesystem::copy_file(std::filesystem::path(VELKARO_TEST_DATA) / "picture" / "bmp24.bmp",
                               dir / "plain.bmp");
    Job job = test::grey_job({});
    job.folders.katgl = dir.string();
    FakeUi ui;
    load_picture(job, ui, dir / "depth.png");
    ASSERT_EQ(job.picture.deep.channels(), 1);
    EXPECT_EQ(job.picture.deep.row(1)[0], 30000);
    // With depth_bits left at its default, the loader offers 16-bit depth once.
    EXPECT_EQ(std::count(ui.koms.begin(), ui.koms.end(), std::string(kDeepOffer)), 1);
    load_picture(job, ui, dir / "plain.bmp");
    // Loading an 8-bit picture drops the previous samples.
    EXPECT_TRUE(job.picture.deep.empty());
    load_picture(job, ui, dir / "depth.png");
    // Loading the same 16-bit picture again does not repeat the offer.
    EXPECT_EQ(std::count(ui.koms.begin(), ui.koms.end(), std::string(kDeepOffer)), 1) << "said once";
    // With 16-bit depth set nothing is offered.
    Job deep = test::grey_job({});
    deep.folders.katgl = dir.string();
    deep.params.depth_bits = 16;
    FakeUi quiet;
    load_picture(deep, quiet, dir / "depth.png");
    EXPECT_EQ(std::count(quiet.koms.begin(), quiet.koms.end(), std::string(kDeepOffer)), 0);
}

}  // namespace
}  // namespace velkaro
