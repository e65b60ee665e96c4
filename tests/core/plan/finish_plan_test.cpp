// Finishing plans checked against a carving written here: every move sampled densely, the cutter's
// body lowered onto a grid of points, so a dip between two written points shows as well as at them.
#include "core/plan/finish_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "core/plan/finish_check.h"
#include "core/text/error.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

using test::FakeUi;

ReliefSurface surface_of(std::int32_t w, std::int32_t h, double coile,
                         const std::function<double(double, double)>& z) {
    ReliefSurface s;
    s.width = w;
    s.height = h;
    s.coile = coile;
    s.z.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::int32_t r = 0; r < h; ++r)
        for (std::int32_t c = 0; c < w; ++c)
            s.z[static_cast<std::size_t>(r) * w + c] = static_cast<float>(z(c * coile, r * coile));
    return s;
}

// Lowest height of the cutter's body over a grid of points, from every feed move sampled at
// `step` mm; +infinity where the cutter never came.
struct Carving {
    double x0, y0, cell;
    int nx, ny;
    std::vector<double> top;

    Carving(double x0_, double y0_, double x1, double y1, double cell_)
        : x0(x0_),
          y0(y0_),
          cell(cell_),
          nx(static_cast<int>(std::floor((x1 - x0_) / cell_ + 1e-9)) + 1),
          ny(static_cast<int>(std::floor((y1 - y0_) / cell_ + 1e-9)) + 1),
          top(static_cast<std::size_t>(nx) * ny, std::numeric_limits<double>::infinity()) {}

    double& at(int i, int j) { return top[static_cast<std::size_t>(j) * nx + i]; }

    // The cutter's surface above its tip at d from its axis, written out here.
    static double body(const CutterForm& cutter, double d, double v_slope) {
        if (cutter.shape == ToolShape::ball)
            return cutter.radius - std::sqrt(std::max(0.0, cutter.radius * cutter.radius - d * d));
        if (cutter.shape == ToolShape::v) return d * v_slope;
        return 0;
    }

    void carve(const CutterForm& cutter, const TipPoint& p) {
        const double r = cutter.radius;
        const double v_slope = 1 / std::tan(cutter.angle_deg * M_PI / 360);
        const int i0 = std::max(0, static_cast<int>(std::ceil((p.x - r - x0) / cell)));
        const int i1 = std::min(nx - 1, static_cast<int>(std::floor((p.x + r - x0) / cell)));
        const int j0 = std::max(0, static_cast<int>(std::ceil((p.y - r - y0) / cell)));
        const int j1 = std::min(ny - 1, static_cast<int>(std::floor((p.y + r - y0) / cell)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const double dx = x0 + i * cell - p.x, dy = y0 + j * cell - p.y;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d > r) continue;
                double& t = at(i, j);
                t = std::min(t, p.z + body(cutter, d, v_slope));
            }
    }

    void carve(const CutterForm& cutter, const FinishPath& path, double step) {
        TipPoint from{};
        bool have = false;
        for (const FinishMove& m : path.moves) {
            if (!m.rapid && have) {
                const double len = std::hypot(m.to.x - from.x, m.to.y - from.y, m.to.z - from.z);
                const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
                for (int k = 0; k <= n; ++k) {
                    const double t = static_cast<double>(k) / n;
                    carve(cutter, TipPoint{from.x + t * (m.to.x - from.x), from.y + t * (m.to.y - from.y),
                                           from.z + t * (m.to.z - from.z)});
                }
            }
            from = m.to;
            have = true;
        }
    }
};

FinishSetup setup_for(double distance, FinishPattern pattern = FinishPattern::rows) {
    FinishSetup s;
    s.row_distance = distance;
    s.pattern = pattern;
    s.top = 0;
    s.safe_z = 2;
    s.feed = 1000;
    return s;
}

// The worst dip of the carving below S at the pixel centres, mm (0 or less: none).
double worst_gouge(const ReliefSurface& s, const CutterForm& cutter, const FinishPath& path) {
    Carving c(0, 0, (s.width - 1) * s.coile, (s.height - 1) * s.coile, s.coile);
    c.carve(cutter, path, 0.002);
    double worst = -1;
    int wi = 0, wj = 0;
    for (int j = 0; j < c.ny; ++j)
        for (int i = 0; i < c.nx; ++i)
            if (s.at(i, j) - c.at(i, j) > worst) {
                worst = s.at(i, j) - c.at(i, j);
                wi = i;
                wj = j;
            }
    if (worst > kGougeSlack)
        ADD_FAILURE() << "gouge " << worst << " at X " << wi * s.coile << " Y " << wj * s.coile;
    return worst;
}

// Every rapid stays above the stock's top; every feed move ends at or above the tip height.
void expect_moves_sound(const TipHeight& tip, const FinishSetup& setup, const FinishPath& path) {
    TipPoint from{};
    bool have = false;
    for (const FinishMove& m : path.moves) {
        if (m.rapid) {
            EXPECT_GE(m.to.z, setup.top) << "rapid into stock at " << m.to.x << ", " << m.to.y;
            // From below the top a rapid only climbs straight up.
            if (have && from.z < setup.top) {
                EXPECT_TRUE(from.x == m.to.x && from.y == m.to.y)
                    << "rapid through stock to " << m.to.x << ", " << m.to.y;
            }
        } else {
            EXPECT_GE(m.to.z, tip.at(m.to.x, m.to.y) - 1e-6);
            EXPECT_EQ(m.to.x, grid_mm(m.to.x));
            EXPECT_EQ(m.to.y, grid_mm(m.to.y));
            EXPECT_EQ(m.to.z, grid_mm(m.to.z));
        }
        from = m.to;
        have = true;
    }
}

// On a surface whose tip height has no jumps, no feed move after the first plunge goes straight
// up or down: the machine would stop at both of its corners.
void expect_no_vertical_feed(const FinishPath& path, const std::string& name) {
    for (std::size_t i = 1; i < path.moves.size(); ++i) {
        const FinishMove& a = path.moves[i - 1];
        const FinishMove& b = path.moves[i];
        if (a.rapid || b.rapid) continue;
        EXPECT_FALSE(a.to.x == b.to.x && a.to.y == b.to.y)
            << name << ": vertical move at " << b.to.x << ", " << b.to.y;
    }
}

TEST(FinishRowDistance, FollowsTheCutterAndTheScallop) {
    struct Case {
        const char* name;
        CutterChoice cutter;
        double scallop, stepover, expected;
    };
    const Case cases[] = {
        {"ball", {ToolShape::ball, 3, 60}, 0.02, 0, 2 * std::sqrt(2 * 1.5 * 0.02 - 0.02 * 0.02)},
        {"ball scallop beyond its radius", {ToolShape::ball, 3, 60}, 2, 0, 3},
        {"V 60", {ToolShape::v, 6, 60}, 0.02, 0, 2 * 0.02 * std::tan(M_PI / 6)},
        {"V 90 capped by its width", {ToolShape::v, 1, 90}, 5, 0, 1},
        {"flat takes half its diameter", {ToolShape::flat, 3, 90}, 0.02, 0, 1.5},
        {"stepover overrides the scallop", {ToolShape::ball, 3, 60}, 0.02, 0.7, 0.7},
        {"stepover for a flat", {ToolShape::flat, 6, 90}, 0.02, 2.5, 2.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(finish_row_distance(c.cutter, c.scallop, c.stepover), c.expected, 1e-12) << c.name;
}

TEST(FinishRowPositions, CoverTheLengthEvenlyWithinTheDistance) {
    struct Case {
        double length, distance;
        std::size_t count;
    };
    const Case cases[] = {{10, 3, 5},    {10, 2.5, 5},        {0, 0.5, 1},
                          {0.1, 0.5, 2}, {84.75, 0.488, 175}, {10, 0.0004, 10001}};
    for (const Case& c : cases) {
        const std::vector<double> at = finish_row_positions(c.length, c.distance);
        ASSERT_EQ(at.size(), c.count) << c.length << " / " << c.distance;
        EXPECT_EQ(at.front(), 0);
        EXPECT_EQ(at.back(), grid_mm(c.length));
        for (std::size_t i = 1; i < at.size(); ++i) {
            EXPECT_LE(at[i] - at[i - 1], std::max(c.distance, 0.001) + 1e-9);
            EXPECT_EQ(at[i], grid_mm(at[i]));
        }
    }
}

// The highest ridge the carving leaves over a plane, away from the edges: on a strip across the
// rows in the middle, finely.
double ridge_over_plane(const ReliefSurface& s, const CutterForm& cutter, const FinishPath& path,
                        const std::function<double(double, double)>& plane) {
    const double margin = cutter.radius + 0.3;
    const double xm = std::round((s.width - 1) * s.coile / 2 / 0.005) * 0.005 + 0.0025;
    const double y1 = (s.height - 1) * s.coile - margin;
    Carving c(xm, margin, xm + 0.05, y1, 0.005);
    c.carve(cutter, path, 0.005);
    double ridge = -1;
    for (int j = 0; j < c.ny; ++j)
        for (int i = 0; i < c.nx; ++i)
            ridge = std::max(ridge, c.at(i, j) - plane(c.x0 + i * c.cell, c.y0 + j * c.cell));
    return ridge;
}

struct ShapeCase {
    const char* name;
    CutterChoice cutter;
    double scallop;  // the ridge on the flat plane
};

const ShapeCase kShapes[] = {
    {"ball 3", {ToolShape::ball, 3, 60}, 0.02}, {"ball 1", {ToolShape::ball, 1, 60}, 0.05},
    {"V 60", {ToolShape::v, 3, 60}, 0.1},       {"V 90", {ToolShape::v, 2, 90}, 0.05},
    {"flat 2", {ToolShape::flat, 2, 90}, 0},
};

TEST(FinishPlan, FlatPlaneLeavesTheScallopAndCutsStraightRows) {
    FakeUi ui;
    for (const ShapeCase& c : kShapes) {
        // 6 x 5 mm; the rows' distance divides the height nearly evenly.
        const ReliefSurface s = surface_of(25, 21, 0.25, [](double, double) { return -1.0; });
        const CutterForm form{c.cutter.shape, c.cutter.diameter / 2, c.cutter.angle_deg};
        const FinishSetup setup = setup_for(finish_row_distance(c.cutter, c.scallop, 0));
        const TipHeight tip(s, form);
        const FinishPath path = plan_finish(tip, setup, ui);
        expect_moves_sound(tip, setup, path);
        EXPECT_EQ(path.rows, finish_row_positions(5, setup.row_distance).size()) << c.name;
        std::size_t feeds = 0;
        for (const FinishMove& m : path.moves)
            if (!m.rapid) {
                ++feeds;
                EXPECT_EQ(m.to.z, -1) << c.name;
            }
        // The first feed is the plunge; then one move a row and one between rows.
        EXPECT_EQ(feeds, 1 + path.rows + (path.rows - 1)) << c.name;
        EXPECT_LE(worst_gouge(s, form, path), 1e-9) << c.name;
        const double ridge = ridge_over_plane(s, form, path, [](double, double) { return -1.0; });
        // Rows are spread evenly at most the distance apart, so the ridge is the setting or a
        // little under it.
        EXPECT_LE(ridge, c.scallop + 1e-3) << c.name;
        EXPECT_GE(ridge, c.scallop * 0.8 - 1e-3) << c.name;
    }
}

TEST(FinishPlan, TiltedPlaneKeepsTheRuleAndTheScallopAcrossTheSlope) {
    FakeUi ui;
    // Tilted both along and across the rows.
    const auto plane = [](double x, double y) { return -2 + 0.15 * x + 0.1 * y; };
    for (const ShapeCase& c : kShapes) {
        const ReliefSurface s = surface_of(25, 21, 0.25, plane);
        const CutterForm form{c.cutter.shape, c.cutter.diameter / 2, c.cutter.angle_deg};
        const FinishSetup setup = setup_for(finish_row_distance(c.cutter, c.scallop, 0));
        const TipHeight tip(s, form);
        const FinishPath path = plan_finish(tip, setup, ui);
        expect_moves_sound(tip, setup, path);
        EXPECT_LE(worst_gouge(s, form, path), kGougeSlack) << c.name;
        // Across a slope of angle a the ridge is at most the setting over cos a, plus what the
        // surface's pixels take off a contact between centres.
        const double ridge = ridge_over_plane(s, form, path, plane);
        const double across = std::cos(std::atan(0.1));
        // A flat cutter leaves steps of the slope across half a row's distance.
        const double bound =
            c.cutter.shape == ToolShape::flat ? 0.1 * setup.row_distance / 2 : c.scallop / across;
        EXPECT_LE(ridge, bound + 0.01) << c.name;
        // Along a row a rounded or pointed tip's height is nearly straight: each row is a handful of
        // moves, not a point a pixel. (A flat tip's height is a staircase on pixel centres.)
        std::size_t feeds = 0;
        for (const FinishMove& m : path.moves) feeds += m.rapid ? 0 : 1;
        if (c.cutter.shape != ToolShape::flat) {
            EXPECT_LE(feeds, path.rows * 6) << c.name;
        }
        expect_no_vertical_feed(path, c.name);
    }
}

TEST(FinishPlan, WallsAndLoneDeepPixelKeepTheRule) {
    struct Case {
        const char* name;
        std::function<double(double, double)> z;
    };
    const Case cases[] = {
        {"wall across the rows", [](double x, double) { return x < 2.4 ? 0.0 : -3.0; }},
        {"wall along the rows", [](double, double y) { return y < 2.4 ? -3.0 : 0.0; }},
        {"boss", [](double x, double y) { return std::hypot(x - 3, y - 2.5) < 1.4 ? 0.0 : -2.5; }},
        {"lone deep pixel",
         [](double x, double y) {
             return std::fabs(x - 2.5) < 0.1 && std::fabs(y - 2.5) < 0.1 ? -3.0 : 0.0;
         }},
    };
    FakeUi ui;
    for (const Case& c : cases)
        for (const ShapeCase& shape : kShapes) {
            const ReliefSurface s = surface_of(25, 21, 0.25, c.z);
            const CutterForm form{shape.cutter.shape, shape.cutter.diameter / 2, shape.cutter.angle_deg};
            const FinishSetup setup = setup_for(
                finish_row_distance(shape.cutter, std::max(shape.scallop, 0.05), 0), FinishPattern::both);
            const TipHeight tip(s, form);
            const FinishPath path = plan_finish(tip, setup, ui);
            expect_moves_sound(tip, setup, path);
            EXPECT_LE(worst_gouge(s, form, path), kGougeSlack) << c.name << ", " << shape.name;
        }
}

TEST(FinishPlan, LoneDeepPixelIsReachedOnlyAsFarAsTheBallFits) {
    // A pixel 3 mm deep on row 0, which the first row walks over: a 3 mm ball dips only as far as
    // its neighbours at 0.25 mm let it, 1.5 - sqrt(1.5^2 - 0.25^2) = 0.0210 mm.
    const ReliefSurface s =
        surface_of(21, 9, 0.25, [](double x, double y) { return x == 2.5 && y == 0 ? -3.0 : 0.0; });
    FakeUi ui;
    const CutterForm ball{ToolShape::ball, 1.5, 60};
    const FinishPath path = plan_finish(TipHeight(s, ball), setup_for(0.488), ui);
    double lowest = 0;
    for (const FinishMove& m : path.moves) lowest = std::min(lowest, m.to.z);
    EXPECT_NEAR(lowest, -(1.5 - std::sqrt(1.5 * 1.5 - 0.25 * 0.25)), 0.001);
}

TEST(FinishPlan, PatternsCoverBothDirectionsAndJoinWhereTheRowsEnd) {
    const ReliefSurface s = surface_of(21, 13, 0.25, [](double x, double y) { return -0.1 * x - 0.05 * y; });
    FakeUi ui;
    const CutterForm ball{ToolShape::ball, 1.5, 60};
    const TipHeight tip(s, ball);
    const FinishPath rows = plan_finish(tip, setup_for(0.5, FinishPattern::rows), ui);
    const FinishPath columns = plan_finish(tip, setup_for(0.5, FinishPattern::columns), ui);
    const FinishPath both = plan_finish(tip, setup_for(0.5, FinishPattern::both), ui);
    EXPECT_EQ(rows.rows, 7u);      // 3 mm across at 0.5
    EXPECT_EQ(columns.rows, 11u);  // 5 mm across at 0.5
    EXPECT_EQ(both.rows, 18u);
    // One descent and one climb: the columns go on from where the rows ended.
    for (const FinishPath* p : {&rows, &columns, &both}) {
        std::size_t rapids = 0;
        for (const FinishMove& m : p->moves) rapids += m.rapid ? 1 : 0;
        EXPECT_EQ(rapids, 3u);
    }
    // The first column of a rows-only start runs along Y.
    const FinishMove& plunge = columns.moves[2];
    const FinishMove& next = columns.moves[3];
    EXPECT_EQ(next.to.x, plunge.to.x);
    EXPECT_GT(next.to.y, plunge.to.y);
}

TEST(FinishPlan, SkipTopLiftsOverLongStretchesOfTopOnly) {
    // A pit in the middle of a wide top: rows through the pit lift over the top on each side when
    // the machine is faster that way; short brushes stay cut.
    const auto z = [](double x, double y) { return std::hypot(x - 10, y - 3) < 2 ? -1.5 : 0.0; };
    const ReliefSurface s = surface_of(81, 25, 0.25, z);
    FakeUi ui;
    const CutterForm ball{ToolShape::ball, 1.5, 60};
    const TipHeight tip(s, ball);
    FinishSetup setup = setup_for(0.5);
    const FinishPath cut = plan_finish(tip, setup, ui);
    setup.skip_top = true;
    const FinishPath lifted = plan_finish(tip, setup, ui);
    EXPECT_EQ(cut.lifts, 0u);
    EXPECT_GT(lifted.lifts, 0u);
    expect_moves_sound(tip, setup, lifted);
    EXPECT_LE(worst_gouge(s, ball, lifted), kGougeSlack);
    // Every point below the top is still reached.
    const auto below = [](const FinishPath& p) {
        std::size_t n = 0;
        for (const FinishMove& m : p.moves) n += !m.rapid && m.to.z < -kGougeSlack ? 1 : 0;
        return n;
    };
    EXPECT_EQ(below(cut), below(lifted));
}

TEST(FinishPlan, WarnsOfVeryManyRowsAndStopsWhenCancelled) {
    const ReliefSurface s = surface_of(3, 2001, 0.05, [](double, double) { return 0.0; });
    const CutterForm v{ToolShape::v, 0.2, 60};
    FakeUi ui;
    ui.cancel_after = 3;
    EXPECT_THROW(plan_finish(TipHeight(s, v), setup_for(0.0009), ui), Cancelled);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].find("100001 rows"), std::string::npos) << ui.shown[0];
}

// The closed-form check of a ball's move agrees with the search along the move, on random moves
// over a random surface: level, climbing, steep, vertical, short and long.
TEST(FinishCheck, BallMoveShortfallMatchesTheSearch) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> heights(20 * 16);
    for (double& z : heights) z = -3 * u(rng);
    const ReliefSurface s = surface_of(20, 16, 0.25, [&](double x, double y) {
        return heights[static_cast<std::size_t>(std::lround(y / 0.25)) * 20 + std::lround(x / 0.25)];
    });
    for (int i = 0; i < 2000; ++i) {
        const CutterForm ball{ToolShape::ball, 0.2 + u(rng) * 2, 90};
        const TipHeight tip(s, ball, i % 3 == 0 ? 0.3 : 0);
        TipPoint a{u(rng) * 5, u(rng) * 4, -3 * u(rng)};
        TipPoint b =
            i % 5 == 0 ? TipPoint{a.x, a.y, -3 * u(rng)} : TipPoint{u(rng) * 5, u(rng) * 4, -3 * u(rng)};
        if (i % 7 == 0) b = TipPoint{a.x + 0.01 * u(rng), a.y, a.z + u(rng)};
        const double expected = tip.shortfall(a, b), got = move_shortfall(tip, a, b);
        if (std::isinf(expected)) {
            EXPECT_TRUE(std::isinf(got)) << i;
        } else {
            EXPECT_NEAR(got, expected, 1e-6) << i;
        }
        for (const double slack : {0.0, 0.005, 0.1})
            EXPECT_EQ(move_dips(tip, a, b, slack), expected > slack) << i << " at " << slack;
    }
}

// Random surfaces of hills, steps and noise, random cutters and patterns: the carving never dips
// below S by more than the rule allows, between the written points as well as at them.
TEST(FinishPlanProperty, RandomSurfacesKeepTheRule) {
    std::mt19937 rng(20261218);
    std::uniform_real_distribution<double> u(0, 1);
    FakeUi ui;
    for (int round = 0; round < 24; ++round) {
        const int w = 10 + static_cast<int>(u(rng) * 20), h = 8 + static_cast<int>(u(rng) * 16);
        const double coile = 0.1 + u(rng) * 0.3;
        const double hx = u(rng) * w * coile, hy = u(rng) * h * coile, hr = 0.5 + u(rng) * 2;
        const double step = u(rng) < 0.5 ? 0 : -u(rng) * 3, noise = u(rng) < 0.3 ? u(rng) : 0;
        std::vector<double> bumps(static_cast<std::size_t>(w) * h);
        for (double& b : bumps) b = noise * u(rng);
        const ReliefSurface s = surface_of(w, h, coile, [&](double x, double y) {
            const int c = static_cast<int>(std::lround(x / coile)),
                      r = static_cast<int>(std::lround(y / coile));
            const double hill = -3 + 3 * std::exp(-((x - hx) * (x - hx) + (y - hy) * (y - hy)) / (hr * hr));
            return std::min(0.0, hill + (x > hx ? step : 0) - bumps[static_cast<std::size_t>(r) * w + c]);
        });
        const int kind = static_cast<int>(u(rng) * 3);
        const ToolShape shape = kind == 0 ? ToolShape::ball : kind == 1 ? ToolShape::flat : ToolShape::v;
        const CutterChoice cutter{shape, 0.3 + u(rng) * 3, 30 + u(rng) * 120};
        const CutterForm form{cutter.shape, cutter.diameter / 2, cutter.angle_deg};
        FinishSetup setup = setup_for(finish_row_distance(cutter, 0.02 + u(rng) * 0.1, 0),
                                      static_cast<FinishPattern>(static_cast<int>(u(rng) * 3)));
        setup.row_distance = std::max(setup.row_distance, 0.05);
        setup.skip_top = u(rng) < 0.5;
        setup.tolerance = u(rng) < 0.5 ? 0 : u(rng) * 0.05;
        const TipHeight tip(s, form);
        const FinishPath path = plan_finish(tip, setup, ui);
        SCOPED_TRACE("round " + std::to_string(round));
        expect_moves_sound(tip, setup, path);
        EXPECT_LE(worst_gouge(s, form, path), kGougeSlack + 1e-4);
    }
}

// On random flat and gently tilted planes a ball and a V cutter leave at most the scallop asked
// for (over the cosine of the slope across the rows).
TEST(FinishPlanProperty, PlanesKeepTheScallop) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    FakeUi ui;
    for (int round = 0; round < 12; ++round) {
        const bool ball = round % 2 == 0;
        const CutterChoice cutter{ball ? ToolShape::ball : ToolShape::v, 1 + u(rng) * 4, 40 + u(rng) * 100};
        const double scallop = 0.01 + u(rng) * 0.05;
        const double a = round < 6 ? 0 : (u(rng) - 0.5) * 0.3, b = round < 6 ? 0 : (u(rng) - 0.5) * 0.3;
        const double z0 = -1 - u(rng);
        const auto plane = [&](double x, double y) { return z0 + a * x + b * y; };
        const ReliefSurface s = surface_of(36, 28, 0.25, plane);
        const CutterForm form{cutter.shape, cutter.diameter / 2, cutter.angle_deg};
        const FinishPath path =
            plan_finish(TipHeight(s, form), setup_for(finish_row_distance(cutter, scallop, 0)), ui);
        const double ridge = ridge_over_plane(s, form, path, plane);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_LE(ridge, scallop / std::cos(std::atan(std::fabs(b))) + (a == 0 && b == 0 ? 1e-3 : 0.01));
    }
}

}  // namespace
}  // namespace velkaro
