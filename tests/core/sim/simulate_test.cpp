// The whole-program simulation: rows of moves cut as the single moves would, cuts worked by hand,
// rapids into the stock, and the carved surface of real reliefs against their target.
#include "core/sim/simulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/formats/gcode_moves.h"
#include "core/relief/relief3d.h"
#include "core/relief/relief_fixture.h"
#include "core/sim/deviation.h"
#include "core/sim/move_sweep.h"
#include "core/sim/row_sweep.h"
#include "core/sim/sim_reference.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

using test::cutter;

MachineMove move(double x, double y, double z, MotionMode mode = MotionMode::feed, std::uint32_t line = 0) {
    MachineMove m;
    m.x_mm = x;
    m.y_mm = y;
    m.z_mm = z;
    m.rapid = mode == MotionMode::rapid;
    m.line = line;
    return m;
}

// The field each move would leave when swept alone, on the grid simulate() chose.
HeightField one_move_at_a_time(const MoveStream& s, const HeightField& like, const SimCutter& c) {
    HeightField f(like.cell(), like.first_i(), like.first_j(), like.width(), like.height(), like.stock_top());
    PathPoint3 at{s.start_x_mm, s.start_y_mm, s.start_z_mm};
    for (const MachineMove& m : s.moves) {
        const PathPoint3 to{m.x_mm, m.y_mm, m.z_mm};
        sweep_move(f, c, at, to, 0, f.height());
        at = to;
    }
    return f;
}

// A relief-like program: zig-zag rows `coile` apart, a vertex per pixel with random depths and
// runs of equal depth, plunges, a row off the grid and a vertex off it. Some rows and vertices
// lie a hair (1e-6 to 1e-4 mm, either way) off the grid: close enough to be mistaken for on it.
MoveStream random_rows(std::mt19937& random, double coile, int w, int h) {
    std::uniform_real_distribution<double> depth(-1.5, 0);
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_real_distribution<double> exponent(-6, -4);
    const auto hair = [&] { return (kind(random) % 2 ? 1 : -1) * std::pow(10.0, exponent(random)); };
    MoveStream s;
    s.start_z_mm = 2;
    s.moves.push_back(move(0, 0, 2, MotionMode::rapid));
    double z = depth(random);
    for (int row = 0; row < h; ++row) {
        const double y = row == h / 2   ? row * coile + 0.037
                         : row % 3 == 2 ? row * coile + hair()
                                        : row * coile;
        s.moves.push_back(move(s.moves.back().x_mm, y, z));  // the step to the row
        for (int k = 0; k < w; ++k) {
            const int x = row % 2 ? w - 1 - k : k;
            const int what = kind(random);
            if (what == 0) continue;  // a run of equal depth goes on
            if (what == 1) s.moves.push_back(move(x * coile, y, depth(random)));  // a plunge
            z = depth(random);
            const double off_grid = row == 1 && k == 3 ? 0.013 : k % 5 == 4 ? hair() : 0;
            s.moves.push_back(move(x * coile + off_grid, y, z));
        }
        s.moves.push_back(move(row % 2 ? 0 : (w - 1) * coile, y, z));
    }
    return s;
}

TEST(Simulate, RowsCutAsTheirSingleMovesWould) {
    std::mt19937 random(22);
    const SimCutter cutters[] = {cutter(ToolShape::ball, 1.0), cutter(ToolShape::flat, 0.8),
                                 cutter(ToolShape::v, 1.0, 60)};
    for (const SimCutter& c : cutters)
        for (const double cell : {0.2, 0.05}) {
            const MoveStream s = random_rows(random, 0.2, 14, 9);
            NullUiPort ui;
            const Simulation sim = simulate(s, c, cell, 0, ui);
            const HeightField ref = one_move_at_a_time(s, sim.field, c);
            for (int j = 0; j < ref.height(); ++j)
                for (int i = 0; i < ref.width(); ++i)
                    ASSERT_NEAR(sim.field.at(i, j), ref.at(i, j), 0.001)
                        << describe_cutter(c) << " cell " << cell << " at " << ref.x(i) << ", " << ref.y(j);
        }
}

// Two bands on a field of over 200 rows: the same cells and the same rapids as one, with a rapid
// that plunges into the stock and crosses the band edge on a slant, and a cancel stops both.
TEST(Simulate, ThreadsDoNotChangeTheResult) {
    std::mt19937 random(7);
    MoveStream s = random_rows(random, 0.2, 30, 220);
    s.moves.push_back(move(0, 0, 2, MotionMode::rapid));
    s.moves.push_back(move(0, 0, -0.5, MotionMode::rapid, 9001));
    s.moves.push_back(move(6, 43.8, -0.5, MotionMode::rapid, 9002));
    NullUiPort ui;
    const Simulation one = simulate(s, cutter(ToolShape::ball, 1.2), 0.1, 0, ui, 1);
    const Simulation two = simulate(s, cutter(ToolShape::ball, 1.2), 0.1, 0, ui, 2);
    ASSERT_GE(one.field.height(), 400);
    ASSERT_EQ(one.field.width(), two.field.width());
    ASSERT_EQ(one.field.height(), two.field.height());
    for (int j = 0; j < one.field.height(); ++j)
        for (int i = 0; i < one.field.width(); ++i) ASSERT_EQ(one.field.at(i, j), two.field.at(i, j));
    ASSERT_EQ(one.rapids.size(), two.rapids.size());
    for (std::size_t k = 0; k < one.rapids.size(); ++k) {
        EXPECT_EQ(one.rapids[k].move, two.rapids[k].move);
        EXPECT_EQ(one.rapids[k].depth_mm, two.rapids[k].depth_mm);
    }
    ASSERT_FALSE(one.rapids.empty());
    EXPECT_EQ(one.rapids.back().line, 9002u);

    for (const int threads : {1, 2}) {
        test::FakeUi stopping;
        stopping.cancel_after = 1;
        EXPECT_THROW(simulate(s, cutter(ToolShape::ball, 1.2), 0.1, 0, stopping, threads), Cancelled)
            << threads;
    }
}

// Cells worked by hand: a groove along X, one along Y crossing it, a ramp, a plunge.
TEST(Simulate, CutsByHand) {
    MoveStream s;
    s.start_z_mm = 5;
    s.moves = {move(0, 0, 5, MotionMode::rapid),
               move(0, 0, -1),
               move(4, 0, -1),  // groove along X at -1
               move(4, 0, 5, MotionMode::rapid),
               move(2, -2, 5, MotionMode::rapid),  // over to the crossing
               move(2, -2, -2),
               move(2, 2, 0),  // ramp along Y, -2 to 0
               move(2, 2, 5, MotionMode::rapid),
               move(6, 0, 5, MotionMode::rapid),
               move(6, 0, -3)};  // plunge
    NullUiPort ui;
    const Simulation sim = simulate(s, cutter(ToolShape::flat, 1.0), 0.5, 0, ui);
    const HeightField& f = sim.field;
    const auto at = [&](double x, double y) {
        return f.at(static_cast<int>(f.column_near(x)), static_cast<int>(f.row_near(y)));
    };
    struct Cell {
        double x, y, z;
        const char* what;
    };
    const Cell cells[] = {
        {1, 0, -1, "groove along X"},
        {1, 0.5, -1, "groove's edge, on the rim"},
        {1, 1, 0, "beside the groove"},
        // the ramp at Y: z = -1 + y / 2; the flat cutter reaches 0.5 back, down to z(y - 0.5)
        {2, 1, -0.75, "ramp ahead of the crossing"},
        {2, -1.5, -2, "ramp's start"},
        {2, 0, -1.25, "crossing: the ramp below the groove"},
        {6, 0.5, -3, "plunge"},
        {7, 0, 0, "beyond the plunge"},
    };
    for (const Cell& c : cells) EXPECT_NEAR(at(c.x, c.y), c.z, 1e-6) << c.what;
    EXPECT_TRUE(sim.rapids.empty());
}

// A flat 3 mm groove a hair off a row of cell centres: the rows at the rim are cut only when
// they lie within the radius, and the cells past a hair-off end likewise.
TEST(Simulate, GrooveAHairOffTheGridCutsOnlyWithinTheRadius) {
    for (const double off : {4e-5, -4e-5, 1e-6, -1e-6, 1e-4}) {
        MoveStream s;
        s.start_z_mm = 5;
        s.moves = {move(1, 5 + off, 5, MotionMode::rapid), move(1, 5 + off, -1.5),
                   move(8 + off, 5 + off, -1.5)};
        NullUiPort ui;
        const Simulation sim = simulate(s, cutter(ToolShape::flat, 3.0), 0.5, 0, ui);
        const HeightField& f = sim.field;
        const auto at = [&](double x, double y) {
            return f.at(static_cast<int>(f.column_near(x)), static_cast<int>(f.row_near(y)));
        };
        SCOPED_TRACE(off);
        EXPECT_EQ(at(4, 3.5), off > 0 ? 0.0f : -1.5f) << "rim row below";
        EXPECT_EQ(at(4, 6.5), off < 0 ? 0.0f : -1.5f) << "rim row above";
        EXPECT_EQ(at(9.5, 5), off > 0 ? -1.5f : 0.0f) << "rim cell past the end";
        EXPECT_EQ(at(4, 5), -1.5f);
    }
}

TEST(Simulate, RapidsIntoStockWithTheirLines) {
    MoveStream s;
    s.start_z_mm = 5;
    s.moves = {move(0, 0, -1, MotionMode::feed, 3),       move(3, 0, -1, MotionMode::feed, 4),
               move(1.5, 0, -1, MotionMode::rapid, 5),     // back through its own groove: nothing left
               move(1.5, 0, -1.5, MotionMode::rapid, 6),   // plunges 0.5 below the groove
               move(1.5, 3, -0.25, MotionMode::rapid, 7),  // across the stock
               move(1.5, 3, 2, MotionMode::rapid, 8)};
    NullUiPort ui;
    const Simulation sim = simulate(s, cutter(ToolShape::flat, 1.0), 0.1, 0, ui);
    ASSERT_EQ(sim.rapids.size(), 2u);
    EXPECT_EQ(sim.rapids[0].line, 6u);
    EXPECT_NEAR(sim.rapids[0].depth_mm, 0.5, 1e-6);
    EXPECT_EQ(sim.rapids[1].line, 7u);
    // Rising from -1.5 to -0.25 along Y, the flat cutter cuts each cell at the path's height 0.5
    // behind it; the first row of fresh stock, Y 0.6, meets the path at Y 0.1.
    EXPECT_NEAR(sim.rapids[1].depth_mm, 1.5 - 1.25 * 0.1 / 3, 1e-5);
}

TEST(Simulate, RefusalsAndCancel) {
    const SimCutter c = cutter(ToolShape::ball, 3);
    NullUiPort quiet;
    MoveStream empty;
    EXPECT_THROW(simulate(empty, c, 0.1, 0, quiet), Error);
    MoveStream not_a_number;
    not_a_number.moves = {move(1, std::nan(""), 0)};
    EXPECT_THROW(simulate(not_a_number, c, 0.1, 0, quiet), Error);
    MoveStream far;
    far.moves = {move(0, 0, -1), move(1e5, 1e5, -1)};  // 10^12 cells: refused before allocating
    EXPECT_THROW(simulate(far, c, 0.1, 0, quiet), Error);
    EXPECT_THROW(simulate(far, c, 0, 0, quiet), Error) << "a cell of 0 mm";

    std::mt19937 random(1);
    const MoveStream rows = random_rows(random, 0.2, 400, 40);
    test::FakeUi stopping;
    stopping.cancel_after = 1;
    EXPECT_THROW(simulate(rows, c, 0.2, 0, stopping), Cancelled);
}

// A relief written by the generator and read back as G-code.
struct Carved {
    Simulation sim;
    ReliefTarget target;
};

Carved carve(test::FakeUi& ui, Job job, const std::string& name) {
    const auto file = test::temp_folder(name) / "relief.cnc";
    generuj_ufrez(job, ui, file, test::fixed_time);
    const MoveStream stream = read_moves_file(file);
    Carved c;
    c.sim = simulate(stream, job_cutter(job.params), job.params.coile, 0, ui);
    c.target = relief_target(job, ui);
    return c;
}

Job random_picture(std::mt19937& random, int w, int h) {
    std::uniform_int_distribution<int> grey(0, 255);
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(h),
                                       std::vector<int>(static_cast<std::size_t>(w)));
    for (auto& row : rows)
        for (int& v : row) v = grey(random);
    return test::grey_job(rows);
}

// A random smooth picture: a few waves of random direction and phase.
Job smooth_picture(std::mt19937& random, int w, int h) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(h),
                                       std::vector<int>(static_cast<std::size_t>(w)));
    double kx[3], ky[3], phase[3];
    for (int k = 0; k < 3; ++k) {
        kx[k] = 0.3 * (unit(random) - 0.5);
        ky[k] = 0.3 * (unit(random) - 0.5);
        phase[k] = 6.3 * unit(random);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double v = 0;
            for (int k = 0; k < 3; ++k) v += std::cos(kx[k] * x + ky[k] * y + phase[k]);
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                static_cast<int>(std::lround(127.5 + 40 * v));
        }
    return test::grey_job(rows);
}

// With the gouge-free relief on, the cutter touches the target at every written point, whose Z
// is written to 0.001 mm. A ball moving straight between two points s apart dips below the two
// end balls by at most s^2 / (8R) across the move, which is that over the cosine of the flank's
// slope in Z; on a smooth picture the flank that touches is as steep as the target. On a noisy
// picture a steep move meets the target with the ball's flank near its rim, where the dip in Z
// is many times larger, so only the written points are checked there.
TEST(Simulate, GougeFreeReliefStaysAboveItsTarget) {
    std::mt19937 random(3);
    for (const double diameter : {1.0, 3.0})
        for (const bool smooth : {true, false}) {
            Job job = smooth ? smooth_picture(random, 40, 30) : random_picture(random, 24, 18);
            job.params.tool_shape = ToolShape::ball;
            job.params.srfreza = diameter;
            test::FakeUi ui;
            const auto file = test::temp_folder("gouge_free") / "relief.cnc";
            generuj_ufrez(job, ui, file, test::fixed_time);
            const MoveStream stream = read_moves_file(file);
            const Simulation sim = simulate(stream, job_cutter(job.params), job.params.coile, 0, ui);
            const ReliefTarget target = relief_target(job, ui);
            const double s = job.params.coile, r = diameter / 2, rounding = 0.0005 + 1e-4;
            SCOPED_TRACE(std::string(smooth ? "smooth" : "noisy") + " picture, diameter " +
                         std::to_string(diameter));

            HeightField points(sim.field.cell(), sim.field.first_i(), sim.field.first_j(), sim.field.width(),
                               sim.field.height(), 0);
            for (const MachineMove& m : stream.moves) {
                const PathPoint3 p{m.x_mm, m.y_mm, m.z_mm};
                sweep_move(points, sim.cutter, p, p, 0, points.height());
            }
            EXPECT_LE(deviation(points, target).gouge_max, rounding) << "at the written points";

            const Deviation d = deviation(sim.field, target);
            EXPECT_EQ(d.cells, static_cast<std::uint64_t>(target.width()) * target.height());
            if (smooth) {
                // A smooth target is touched where the ball's flank is as steep as the target.
                double steepest = 0;
                for (int g = 0; g + 1 < target.height(); ++g)
                    for (int x = 0; x + 1 < target.width(); ++x)
                        steepest = std::max({steepest, std::fabs(target.at(x + 1, g) - target.at(x, g)) / s,
                                             std::fabs(target.at(x, g + 1) - target.at(x, g)) / s});
                EXPECT_LE(d.gouge_max, rounding + s * s / (8 * r) * std::sqrt(1 + steepest * steepest))
                    << "at " << d.gouge_x << ", " << d.gouge_y;
            } else {
                EXPECT_GT(d.left_max, 0.1) << "a ball leaves material in the narrow valleys";
            }
        }
}

// Without it, a wide ball at a black pixel beside white ones cuts into the white: by 2 - h(d)
// at distance d, so most next to the edge; the ramps into the black square start one pixel out,
// so nothing farther than the radius and a pixel from the square is cut.
TEST(Simulate, PlainReliefGougesAtTheSteepEdges) {
    std::vector<std::vector<int>> rows(12, std::vector<int>(20, 255));
    for (int y = 4; y < 8; ++y)
        for (int x = 8; x < 12; ++x) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 0;
    Job job = test::grey_job(rows);
    job.params.srfreza = 2;  // tool_shape none: a ball stands in
    test::FakeUi ui;
    const Carved c = carve(ui, job, "gouges");
    EXPECT_TRUE(c.sim.cutter.ball_for_none);
    const Deviation d = deviation(c.sim.field, c.target);
    const double next = 1 - std::sqrt(1 - 0.2 * 0.2);  // the ball's height one pixel out
    EXPECT_NEAR(d.gouge_max, 2 - next, 0.001);
    // The deepest gouge lies one pixel outside the black square (x 1.6..2.2, y 0.8..1.4 in mm).
    const bool beside_x = std::fabs(d.gouge_x - 1.4) < 1e-6 || std::fabs(d.gouge_x - 2.4) < 1e-6;
    const bool beside_y = std::fabs(d.gouge_y - 0.6) < 1e-6 || std::fabs(d.gouge_y - 1.6) < 1e-6;
    EXPECT_TRUE(beside_x || beside_y) << d.gouge_x << ", " << d.gouge_y;
    const HeightField& f = c.sim.field;
    for (int j = 0; j < f.height(); ++j)
        for (int i = 0; i < f.width(); ++i) {
            double target = 0;
            if (!c.target.z_at(f.x(i), f.y(j), target)) continue;
            const double dx = std::max({1.6 - f.x(i), f.x(i) - 2.2, 0.0}),
                         dy = std::max({0.8 - f.y(j), f.y(j) - 1.4, 0.0});
            if (std::hypot(dx, dy) > 1 + 0.2 + 1e-9) {
                EXPECT_GE(f.at(i, j), target - 1e-6) << f.x(i) << ", " << f.y(j);
            }
        }
}

}  // namespace
}  // namespace velkaro
