// Black-area clearing: cutter radius, circle samples, accepted centres, marks across runs.
#include "core/paths/clearing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/picture/draw.h"
#include "core/relief/brightness.h"
#include "core/text/error.h"
#include "paths_fixture.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::FakeUi;

// Sets the same level on all three channels, so brightness tests can put a pixel exactly on 126,
// 127 or 128.
std::uint32_t grey(int v) {
    return rgb(v, v, v);
}

// srfreza is the cutter diameter and coile the millimetres per pixel. The cutter radius in pixels
// is srfreza / coile / 2, as the radius test below shows.
Job job_of(const Bitmap& picture, double srfreza, double coile) {
    Job job;
    job.picture.obraz = picture;
    job.picture.maxx = picture.width();
    job.picture.maxy = picture.height();
    job.params.srfreza = srfreza;
    job.params.coile = coile;
    return job;
}

// Refills the table from the picture and scans it, as the command does.
Ttabl_cnc clear(Job& job) {
    FakeUi ui;
    wypelnij_tablpkt_obrazkiem(job, ui);
    // The table is emptied between filling the pixel table and the scan, so the returned path
    // holds only this run's points.
    job.geometry.tabl_cnc.clear();
    szukaj_miejsca_na_frez(job, ui);
    return job.geometry.tabl_cnc;
}

// The cut centres of a clearing path, back in pixels (column, row from the top).
std::vector<piksel> centres(const Job& job, const Ttabl_cnc& path) {
    std::vector<piksel> out;
    // Only feed points are centres. X is divided back into columns, Y back into rows and flipped
    // by maxy − 1 −, and the state 2 matches the mark left on a taken pixel.
    for (const pkt_cnc& p : path)
        if (p.typ == kTypFeed)
            out.push_back({static_cast<int>(std::lround(p.p1.x / job.params.coile)),
                           job.picture.maxy - 1 - static_cast<int>(std::lround(p.p1.y / job.params.coile)),
                           2});
    return out;
}

TEST(Clearing, RadiusInPixelsRoundsHalfToEvenInExtendedPrecision) {
    const struct {
        double srfreza, coile;
        int r;
    } cases[] = {
        {5, 1, 2},   {7, 1, 4},   {3, 0.2, 7}, {3, 1, 2},       {1, 1, 0},
        {0.5, 1, 0}, {6, 0.5, 6}, {0, 1, 0},   {3, 0, 1 << 30},  // an infinite radius fits no picture
    };
    // The radius is srfreza / coile / 2, rounded half to even. 5 / 1 gives 2.5 → 2 and 7 / 1 gives
    // 3.5 → 4, but 3 / 0.2 lies a little below 15 in binary, so 7.4999… gives 7. Dividing by zero
    // gives an infinite radius, returned as 1 << 30. A zero diameter over a zero step, or a
    // negative value, throws.
    for (const auto& c : cases)
        EXPECT_EQ(promien_freza_w_pkt(c.srfreza, c.coile), c.r) << c.srfreza << " / " << c.coile;
    EXPECT_THROW(promien_freza_w_pkt(0, 0), Error);
    EXPECT_THROW(promien_freza_w_pkt(-3, 1), Error);
    EXPECT_THROW(promien_freza_w_pkt(3, -1), Error);
}

// The cutter test written out sample by sample, to check the precomputed table against.
bool cutter_fits_directly(const PixelTable& t, int x, int y, int r) {
    const long double pi = 3.141592653589793238462643383279502884L;
    // The centre must be darker than 127 and not yet taken, yet a sample is rejected only above
    // 127. The brightness case table below checks both limits.
    if (t.at(x, y).jasnosc >= 127 || t.at(x, y).stan == 2) return false;
    for (int i = 1; i <= r; ++i) {
        // Wider rings are sampled more densely: every 45° up to radius 4, then every 10°, 5°, 4°
        // and 2°, and every degree beyond 200.
        const int step = i <= 4 ? 45 : i <= 10 ? 10 : i <= 50 ? 5 : i <= 100 ? 4 : i <= 200 ? 2 : 1;
        for (int a = 0; a <= 360; a += step) {
            // The angle is rounded through float before the long double sine, and nearbyint picks
            // the pixel, so this check matches the precomputed table down to the last sample.
            const float theta = static_cast<float>(a * pi / 180);
            const long double col = std::nearbyint(x + i * std::sin(static_cast<long double>(theta)));
            const long double row = std::nearbyint(y + i * std::cos(static_cast<long double>(theta)));
            if (t.at(static_cast<int>(col), static_cast<int>(row)).jasnosc > 127) return false;
        }
    }
    return true;
}

TEST(Clearing, SampleTableAgreesWithTheCircles) {
    std::mt19937 random(7);
    for (int r : {1, 4, 7, 12, 60}) {
        for (double noise : {0.0, 0.01}) {
            // A black disc a little wider than the cutter, perhaps sprinkled with white pixels.
            const int size = 2 * r + 9, c = size / 2, big = (r + 2) * (r + 2);
            Bitmap b(size, size, kWhite);
            std::bernoulli_distribution white(noise);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if ((x - c) * (x - c) + (y - c) * (y - c) <= big && !white(random))
                        b.set_pixel(x, y, kBlack);
            Job job = job_of(b, 2 * r, 1);
            FakeUi ui;
            wypelnij_tablpkt_obrazkiem(job, ui);
            const CutterSamples probki(r, job.relief.tabl_punktow);
            int accepted = 0;
            // Only centres at least r pixels from every edge are tried, so every ring sample stays
            // inside the picture.
            for (int y = r; y < size - r; ++y)
                for (int x = r; x < size - r; ++x) {
                    const bool fits = czy_mozna_frez(job.relief.tabl_punktow, {x, y, 0}, probki);
                    ASSERT_EQ(fits, cutter_fits_directly(job.relief.tabl_punktow, x, y, r))
                        << r << " " << x << "," << y;
                    accepted += fits;
                }
            // Without white noise the disc must accept some centre, so the agreement is not only
            // between rejections.
            if (noise == 0) {
                EXPECT_GT(accepted, 0) << r;
            }
        }
    }
}

TEST(Clearing, BrightnessLimitsOfCentreAndSamples) {
    const struct {
        int centre, sample;
        bool fits;
    } cases[] = {{126, 0, true}, {127, 0, false}, {0, 127, true}, {0, 128, false}};
    for (const auto& c : cases) {
        Bitmap b(3, 3, kBlack);
        b.set_pixel(1, 1, grey(c.centre));
        b.set_pixel(2, 1, grey(c.sample));
        // On a 3 x 3 picture with r = 1, only (1, 1) is far enough from the edges. The sample at
        // (2, 1) is the right-hand neighbour that the 90° sample lands on.
        Job job = job_of(b, 2, 1);  // r = 1
        EXPECT_EQ(centres(job, clear(job)).size(), c.fits ? 1u : 0u) << c.centre << " " << c.sample;
    }
}

TEST(Clearing, AllBlackGivesEveryPositionAwayFromTheEdges) {
    // With r = 2, the 12 x 9 picture has columns 2..9 and rows 2..6 free of the edges: 8 · 5 = 40
    // centres.
    Job job = job_of(Bitmap(12, 9, kBlack), 4, 1);  // r = 2
    job.geometry.pcg.f = 333;
    const Ttabl_cnc path = clear(job);
    ASSERT_EQ(centres(job, path).size(), 8u * 5u);
    // Rows grow downwards in the picture and upwards in millimetres: row 2 of 9 is at Y 6.
    EXPECT_EQ(path[0], (pkt_cnc{{2, 6, 2}, 1, 333}));
    EXPECT_EQ(path[1], (pkt_cnc{{2, 6, -2}, 2, 333}));
    EXPECT_EQ(path[2], (pkt_cnc{{3, 6, -2}, 2, 333}));
    EXPECT_EQ(path.back(), (pkt_cnc{{9, 2, 2}, 1, 333}));
    // pcg is left at the last point, the lift after the final centre.
    EXPECT_EQ(job.geometry.pcg, path.back());
    // A taken centre is marked with state 2 in the pixel table, and an edge pixel that could not
    // take the cutter stays 0.
    EXPECT_EQ(job.relief.tabl_punktow.at(2, 2).stan, 2);
    EXPECT_EQ(job.relief.tabl_punktow.at(1, 2).stan, 0);
    EXPECT_EQ(job.picture.obraz.pixel(5, 5), rgb(255, 0, 0));  // a red disc
}

TEST(Clearing, RedDiscsAreTheCutterFootprints) {
    for (double srfreza : {2.0, 3.0, 5.0, 7.0}) {
        Bitmap b = test::picture_from({"..............................", ".#######################......",
                                       ".#######################......", ".#######################..###.",
                                       ".#######################..###.", ".#######################..###.",
                                       ".#######################......", ".#######################......",
                                       "..#####################.......", "..#####################.......",
                                       "..........###########.........", "..........###########.........",
                                       ".............................."});
        Job job = job_of(b, srfreza, 1);
        const std::vector<piksel> path = centres(job, clear(job));
        const int r = promien_freza_w_pkt(srfreza, 1);
        // The expected picture is a copy with a red disc of radius r painted at each centre.
        // Equality means the clearing paints exactly these footprints and nothing else.
        for (const piksel& p : path) fill_ellipse(b, p.x - r, p.y - r, p.x + r, p.y + r, rgb(255, 0, 0));
        EXPECT_FALSE(path.empty()) << srfreza;
        EXPECT_EQ(job.picture.obraz, b) << srfreza;
    }
}

TEST(Clearing, RedDiscsOfALargeCutter) {
    Bitmap b(64, 50, kBlack);
    // 41 / 1 / 2 = 20.5, which rounds to even, 20. That leaves 64 − 40 = 24 columns and 50 − 40 =
    // 10 rows of centres.
    Job job = job_of(b, 41, 1);  // 20.5 rounds to 20
    const std::vector<piksel> path = centres(job, clear(job));
    ASSERT_EQ(path.size(), 24u * 10u);
    for (const piksel& p : path) fill_ellipse(b, p.x - 20, p.y - 20, p.x + 20, p.y + 20, rgb(255, 0, 0));
    EXPECT_EQ(job.picture.obraz, b);
}

TEST(Clearing, NoPositions) {
    const struct {
        const char* name;
        Bitmap picture;
        double srfreza;
    } cases[] = {
        {"all white", Bitmap(10, 10, kWhite), 2},
        {"lower than the cutter", Bitmap(20, 4, kBlack), 4},
        {"narrower than the cutter", Bitmap(4, 20, kBlack), 4},
    };
    for (const auto& c : cases) {
        Job job = job_of(c.picture, c.srfreza, 1);
        FakeUi ui;
        wypelnij_tablpkt_obrazkiem(job, ui);
        // With no position found, the scan returns a pixel with state 0, adds no points and leaves
        // the picture untouched.
        EXPECT_EQ(szukaj_miejsca_na_frez(job, ui).stan, 0) << c.name;
        EXPECT_TRUE(job.geometry.tabl_cnc.empty()) << c.name;
        EXPECT_EQ(job.picture.obraz, c.picture) << c.name;
    }
}

TEST(Clearing, RadiusZeroTakesEveryDarkPixel) {
    Bitmap b(60, 20);
    b.set_pixel(40, 10, grey(126));
    b.set_pixel(41, 10, grey(127));
    b.set_pixel(0, 0, kBlack);
    // The radius is 0.2 / 0.5 / 2 = 0.2, which rounds to 0, so any pixel darker than 127 is a
    // centre, even one on the edge. Grey 127 at (41, 10) is not. Centres come row by row from the
    // top, so (0, 0) is first.
    Job job = job_of(b, 0.2, 0.5);  // r = 0.2 rounds to 0
    const std::vector<piksel> path = centres(job, clear(job));
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], (piksel{0, 0, 2}));
    EXPECT_EQ(path[1], (piksel{40, 10, 2}));
}

TEST(Clearing, SeparateAreasAreJoinedByATravelAtTheSafeHeight) {
    // Two 2 x 2 squares side by side, a cutter of radius 0, 0.5 mm per pixel.
    const Bitmap b =
        test::picture_from({"..........", ".##...##..", ".##...##..", "..........", ".........."});
    Job job = job_of(b, 0.2, 0.5);
    job.params.z_wysnad = 3;
    job.params.z_maxgleb = -1;
    const auto up = [](float x, float y) { return pkt_cnc{{x, y, 3}, 1, 10}; };
    const auto cut = [](float x, float y) { return pkt_cnc{{x, y, -1}, 2, 10}; };
    // Picture row 1 of 5 is at Y 1.5 mm, row 2 at Y 1 mm; column x at X = x * 0.5 mm.
    const Ttabl_cnc expected = {up(0.5f, 1.5f), cut(0.5f, 1.5f), cut(1, 1.5f),    up(1, 1.5f),
                                up(3, 1.5f),    cut(3, 1.5f),    cut(3.5f, 1.5f), up(3.5f, 1.5f),
                                up(0.5f, 1),    cut(0.5f, 1),    cut(1, 1),       up(1, 1),
                                up(3, 1),       cut(3, 1),       cut(3.5f, 1),    up(3.5f, 1)};
    EXPECT_EQ(clear(job), expected);
}

// On random pictures and cutters, a cut only ever moves from a centre to its right neighbour
// (or plunges straight down); everything else travels at the safe height.
TEST(Clearing, NoCutLeavesTheClearedPositions) {
    std::mt19937 rng(5);
    for (int run = 0; run < 100; ++run) {
        const int w = 5 + static_cast<int>(rng() % 30), h = 5 + static_cast<int>(rng() % 20);
        Bitmap b(w, h, kWhite);
        for (int blob = 0; blob < 4; ++blob) {
            const int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
            const int rx = static_cast<int>(rng() % 8), ry = static_cast<int>(rng() % 8);
            fill_ellipse(b, x - rx, y - ry, x + rx, y + ry, kBlack);
        }
        // Cutter diameters from 0.5 to 3 mm at 0.25 mm per pixel give radii of 1 to 6 pixels.
        Job job = job_of(b, 0.5 + (rng() % 6) * 0.5, 0.25);
        const Ttabl_cnc path = clear(job);
        const float z_safe = static_cast<float>(job.params.z_wysnad);
        for (std::size_t i = 0; i < path.size(); ++i) {
            const pkt_cnc& p = path[i];
            if (p.typ != kTypFeed) {
                EXPECT_EQ(p.p1.z, z_safe);
                continue;
            }
            ASSERT_GT(i, 0u);
            const pkt_cnc& q = path[i - 1];
            // A plunge follows a rapid at the same X and Y. A cut must come from a feed in the
            // same row exactly one pixel, 0.25 mm, to the left.
            const bool plunge = q.typ == kTypRapid && q.p1.x == p.p1.x && q.p1.y == p.p1.y;
            const bool next_column = q.typ == kTypFeed && q.p1.y == p.p1.y && p.p1.x - q.p1.x == 0.25f;
            EXPECT_TRUE(plunge || next_column) << "run " << run << " point " << i;
        }
    }
}

TEST(Clearing, MarksSurviveSoASecondRunAddsNothing) {
    Job job = job_of(Bitmap(12, 9, kBlack), 4, 1);  // r = 2
    EXPECT_EQ(centres(job, clear(job)).size(), 40u);
    // The marks stay in the job's pixel table, so the same cutter finds nothing on a second run.
    EXPECT_TRUE(clear(job).empty());
    job.params.srfreza = 2;  // r = 1: only the positions the larger cutter did not take
    const std::vector<piksel> smaller = centres(job, clear(job));
    // With r = 1, the 10 x 7 positions away from the edges lose the 40 already taken, leaving 30.
    EXPECT_EQ(smaller.size(), 10u * 7u - 40u);
    for (const piksel& p : smaller) {
        // The block of centres the r = 2 run took: columns 2..9, rows 2..6.
        const bool taken_before = p.x >= 2 && p.x <= 9 && p.y >= 2 && p.y <= 6;
        EXPECT_FALSE(taken_before) << p.x << "," << p.y;
    }
}

TEST(Clearing, ReturnsTheLastPosition) {
    Job job = job_of(Bitmap(5, 5, kBlack), 2, 1);
    FakeUi ui;
    wypelnij_tablpkt_obrazkiem(job, ui);
    // The scan returns the last accepted centre: (3, 3) for r = 1 on 5 x 5. The gauge's last
    // position is 3, the last row scanned.
    EXPECT_EQ(szukaj_miejsca_na_frez(job, ui), (piksel{3, 3, 2}));
    EXPECT_EQ(ui.gauge_positions.back(), 3);
}

TEST(Clearing, CancelStopsTheSearch) {
    Job job = job_of(Bitmap(9, 9, kBlack), 2, 1);
    FakeUi ui;
    wypelnij_tablpkt_obrazkiem(job, ui);
    // cancel_after counts from the events already raised, so the request comes during the third
    // row. The three rows of 7 centres finished before it stay in the table.
    ui.cancel_after = ui.events + 2;  // the third row asks to cancel
    EXPECT_THROW(szukaj_miejsca_na_frez(job, ui), Cancelled);
    EXPECT_EQ(centres(job, job.geometry.tabl_cnc).size(), 3u * 7u);  // the rows done by then stay
}

}  // namespace
}  // namespace velkaro
