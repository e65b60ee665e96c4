// The 3D generator with a cutter shape: the header line, rises before row steps and returns, and
// the cutter placed along every written move never cutting below the target surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

#include "core/formats/gcode_moves.h"
#include "core/relief/cutter_compensation.h"
#include "core/relief/relief3d.h"
#include "core/relief/tip_height.h"
#include "core/text/error.h"
#include "relief_fixture.h"

namespace velkaro {
namespace {

using Lines = std::vector<std::string>;

Lines generate(Job& job, const std::string& name) {
    test::FakeUi ui;
    const auto file = test::temp_folder(name) / "out.cnc";
    generuj_ufrez(job, ui, file, test::fixed_time);
    return test::file_lines(file);
}

TEST(Relief3dShape, HeaderNamesTheShapeAfterTheDiameter) {
    struct Case {
        ToolShape shape;
        double angle;
        char separator;
        const char* line;
    };
    const Case cases[] = {
        {ToolShape::flat, 90, '.', "N6 ; cutter shape: flat"},
        {ToolShape::ball, 90, '.', "N6 ; cutter shape: ball"},
        {ToolShape::v, 60, '.', "N6 ; cutter shape: V 60 deg"},
        {ToolShape::v, 22.5, ',', "N6 ; cutter shape: V 22,5 deg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Job job = test::worked_example_job();
        job.params.tool_shape = c.shape;
        job.params.tool_angle = c.angle;
        job.regional.decimal_separator = c.separator;
        const Lines lines = generate(job, "header");
        ASSERT_GT(lines.size(), 7u);
        EXPECT_EQ(lines[4].substr(0, 22), "N5 ;Cutter diameter 3 ");
        EXPECT_EQ(lines[5], c.line);
        EXPECT_EQ(lines[6], "N7 ; % Cutter diameter= 10");
    }
}

// The lines from the first one equal to `from`, `count` of them.
Lines lines_from(const Lines& lines, const std::string& from, std::size_t count) {
    auto at = std::find(lines.begin(), lines.end(), from);
    if (at == lines.end()) return {"no line " + from};
    return Lines(at, at + static_cast<std::ptrdiff_t>(std::min<std::size_t>(count, lines.end() - at)));
}

TEST(Relief3dShape, RowStepsAndReturnsRiseBeforeTheyMove) {
    // A flat cutter narrower than a pixel: the compensated depths are the plain ones, so only the
    // moves between rows differ, and the moves down from a white pixel, where the cutter's edge
    // keeps clear of the white centre before it goes down. Rows are given top first; table row 0
    // is the bottom one.
    struct Case {
        const char* name;
        std::vector<std::vector<int>> picture;
        std::int32_t direction;
        std::string from;
        Lines expected;
    };
    const Case cases[] = {
        {"zig-zag: up to the next row's height at the last column, then the step",
         {{0, 255}, {0, 0}},
         2,
         "N18 Y0.",
         {"N18 Y0.", "N19 Z-2.", "N20 X0.2 Z-2.", "N21 Z0.", "N22 Y0.2", "N23 X0.2", "N24 X0.15",
          "N25 X0. Z-2."}},
        {"X+: down at X 0 only to the height of that column, not to where the row ended",
         {{0, 0}, {255, 0}},
         1,
         "N23 X0.2 Z-2.",
         {"N23 X0.2 Z-2.", "N24 G0 Z2.", "N25 X0.2 Z2.", "N26 G0 X0.", "N27 X0. Z2.", "N28 G01 X0. Z0.",
          "N29 Y0.2", "N30 X0. Z-2."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job job = test::grey_job(c.picture);
        job.params.tool_shape = ToolShape::flat;
        job.params.srfreza = 0.1;
        job.params.direction = c.direction;
        const Lines lines = generate(job, "steps");
        EXPECT_EQ(lines_from(lines, c.from, c.expected.size()), c.expected);
    }
}

TEST(Relief3dShape, CancelDuringTheCompensationKeepsTheEarlierFile) {
    Job job = test::grey_job({{0}, {128}, {255}, {128}, {0}});
    job.params.tool_shape = ToolShape::ball;
    const auto file = test::temp_folder("shape_cancel") / "out.cnc";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs("old", f);
        std::fclose(f);
    }
    test::FakeUi ui;
    ui.cancel_after = 6;  // the brightness test uses five, one per row; then the compensation's
    EXPECT_THROW(generuj_ufrez(job, ui, file, test::fixed_time), Cancelled);
    EXPECT_EQ(ui.events, 7);
    EXPECT_EQ(read_file(file), "old");
    EXPECT_TRUE(job.geometry.tabl_cnc.empty()) << "nothing walked yet";
}

// The cutter run along a written program over the target surface of the job's picture, the
// program read back as a controller runs it.
class CutterCheck {
  public:
    explicit CutterCheck(const Job& job)
        : p_(job.params),
          plane_(job.relief.tabl_punktow),
          levels_(depth_levels(p_, job.relief.stats, plane_.white())) {}

    // How far the cutter's body stays above the surface, at worst over the pixel centres within
    // its reach, with its tip at (x, y, z) mm: negative where it cuts below the surface.
    double clearance(double x, double y, double z) const {
        const double radius = p_.srfreza / 2;
        double least = 1e9;
        const int cells = static_cast<int>(radius / p_.coile) + 1;
        const int cx = static_cast<int>(std::lround(x / p_.coile)),
                  cy = static_cast<int>(std::lround(y / p_.coile));
        for (int r = std::max(0, cy - cells); r < std::min(plane_.height(), cy + cells + 1); ++r)
            for (int c = std::max(0, cx - cells); c < std::min(plane_.width(), cx + cells + 1); ++c) {
                const double d = std::hypot(c * p_.coile - x, r * p_.coile - y);
                if (d > radius + kReachTolerance) continue;  // a centre on the rim counts
                const double body = z + cutter_height(p_.tool_shape, radius, p_.tool_angle, d);
                least = std::min(least, body - levels_[plane_.at(c, r)].z);
            }
        return least;
    }

    // The least clearance along the straight move from a to b, sampled every 2 micrometres across
    // and at the lower end of a move in Z alone.
    double along(const MachineMove& a, const MachineMove& b) const {
        const double across = std::hypot(b.x_mm - a.x_mm, b.y_mm - a.y_mm);
        if (across == 0) return clearance(b.x_mm, b.y_mm, std::min(a.z_mm, b.z_mm));
        const int n = static_cast<int>(std::ceil(across / 0.002));
        double least = 1e9;
        for (int i = 0; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            least = std::min(least, clearance(a.x_mm + t * (b.x_mm - a.x_mm), a.y_mm + t * (b.y_mm - a.y_mm),
                                              a.z_mm + t * (b.z_mm - a.z_mm)));
        }
        return least;
    }

  private:
    JobParams p_;
    BrightnessPlane plane_;
    DepthLevels levels_;
};

struct Walked {
    double deepest_cut = 0;  // most negative clearance met along any move
    double where_x = 0, where_y = 0;
    double worst_touch = 0;  // largest clearance at a written pixel point of the last pass
    int touch_points = 0;
};

Walked walk_cutter(const Job& job, const Lines& lines) {
    std::string text;
    std::size_t last_pass = 0;  // the line the last pass starts at, 1-based
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i] + "\n";
        if (lines[i].find("; ********") != std::string::npos) last_pass = i + 1;
    }
    const MoveStream stream = read_moves(text);
    const CutterCheck cutter(job);
    const double step = job.params.coile;
    Walked w;
    // The first move leaves wherever the machine stood; it goes up in Z alone.
    for (std::size_t i = 1; i < stream.moves.size(); ++i) {
        const MachineMove &a = stream.moves[i - 1], &b = stream.moves[i];
        const double cut = cutter.along(a, b);
        if (cut < w.deepest_cut) {
            w.deepest_cut = cut;
            w.where_x = b.x_mm;
            w.where_y = b.y_mm;
        }
        // Pixel points: the end of a feed move along a row on a pixel's centre.
        const double column = b.x_mm / step;
        const bool on_pixel = std::fabs(column - std::round(column)) < 1e-6;
        if (b.line > last_pass && !b.rapid && b.y_mm == a.y_mm && b.x_mm != a.x_mm && on_pixel) {
            w.worst_touch = std::max(w.worst_touch, cutter.clearance(b.x_mm, b.y_mm, b.z_mm));
            ++w.touch_points;
        }
    }
    return w;
}

// A picture with smooth hills, sharp edges and noise.
Job random_job(std::uint32_t seed, int w = 31, int h = 23) {
    std::mt19937 rng(seed);
    std::vector<std::vector<int>> rows(h, std::vector<int>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v = 128 + static_cast<int>(100 * std::sin(x * 0.4) * std::cos(y * 0.3));
            if ((x / 6 + y / 5) % 3 == 0) v -= 90;
            v += static_cast<int>(rng() % 41) - 20;
            rows[y][x] = std::clamp(v, 0, 255);
        }
    return test::grey_job(rows);
}

// Black strokes of random length and width on white.
Job strokes_job(std::uint32_t seed, int w, int h) {
    std::mt19937 rng(seed);
    std::vector<std::vector<int>> rows(h, std::vector<int>(w, 255));
    for (int stroke = 0; stroke < 5; ++stroke) {
        const int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
        const bool across = rng() % 2 == 0;
        const int length = 2 + static_cast<int>(rng() % 10), width = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < length; ++i)
            for (int j = 0; j < width; ++j) {
                const int px = across ? x + i : x + j, py = across ? y + j : y + i;
                if (px < w && py < h) rows[py][px] = 0;
            }
    }
    return test::grey_job(rows);
}

TEST(Relief3dShape, TheCutterStaysAboveTheSurfaceAlongEveryMoveOfAWhiteBarBesideBlack) {
    // A black stroke leaves a white bar at the left edge, table rows 0 to 23. A backward row at
    // Y 5.4 climbed from (0.2, -2) straight to (0, -0.683), the gouge-free heights of its two
    // ends, and part way the ball of 1.62 mm went far below the white centre at (0, 4.6); the
    // rows nearer the bar's end went more than 1 mm below it.
    std::vector<std::vector<int>> rows(30, std::vector<int>(6, 0));
    for (int row = 0; row <= 23; ++row) rows[29 - row][0] = 255;
    Job job = test::grey_job(rows);
    job.params.tool_shape = ToolShape::ball;
    job.params.srfreza = 1.62;
    const Walked w = walk_cutter(job, generate(job, "white_bar"));
    EXPECT_GE(w.deepest_cut, -kGougeSlack) << "at X " << w.where_x << ", Y " << w.where_y;
    EXPECT_LE(w.worst_touch, 0.0005 + 1e-6);
}

TEST(Relief3dShape, CutterNeverGoesBelowTheTargetAndTouchesItAtEveryPoint) {
    struct Case {
        ToolShape shape;
        double diameter, angle;
        std::int32_t direction, czyuwzgl_frez, czyuwzglgl;
        bool one_pass, strokes;
    };
    const Case cases[] = {
        {ToolShape::ball, 3, 90, 2, 0, 0, false, false},   {ToolShape::ball, 1.3, 90, 1, 0, 1, false, true},
        {ToolShape::ball, 1.62, 90, 2, 0, 1, false, true}, {ToolShape::flat, 1, 90, 2, 1, 0, false, false},
        {ToolShape::flat, 2, 90, 1, 0, 0, true, true},     {ToolShape::flat, 0.7, 90, 2, 0, 0, false, true},
        {ToolShape::v, 2, 60, 2, 0, 1, true, false},       {ToolShape::v, 4, 120, 1, 1, 0, false, false},
        {ToolShape::v, 1.5, 90, 2, 0, 0, false, true},
    };
    std::uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "shape " << static_cast<int>(c.shape) << " diameter " << c.diameter << " direction "
                     << c.direction << " rows per step " << c.czyuwzgl_frez << " strokes " << c.strokes);
        Job job = c.strokes ? strokes_job(++seed, 19, 15) : random_job(++seed, 19, 15);
        JobParams& p = job.params;
        p.tool_shape = c.shape;
        p.srfreza = c.diameter;
        p.tool_angle = c.angle;
        p.direction = c.direction;
        p.czyuwzgl_frez = c.czyuwzgl_frez;
        p.czyuwzglgl = c.czyuwzglgl;
        p.czy1przebieg = c.one_pass;
        p.z_maxgleb = -3;
        p.maxgl1przeb = 1;  // three passes when not one
        const Lines lines = generate(job, "property");
        const Walked w = walk_cutter(job, lines);
        EXPECT_GE(w.deepest_cut, -kGougeSlack) << "at X " << w.where_x << ", Y " << w.where_y;
        // The written Z of a pixel is its gouge-free height rounded to 0.001 mm.
        EXPECT_LE(w.worst_touch, 0.0005 + 1e-6);
        EXPECT_GT(w.touch_points, c.strokes ? 0 : 15 / (c.czyuwzgl_frez ? 5 : 1));
    }
}

TEST(Relief3dShape, PlainReliefGougesWhereTheCompensatedOneDoesNot) {
    // The check above has teeth: the same walk without a shape cuts far below the target.
    Job job = random_job(1, 19, 15);
    const Lines lines = generate(job, "plain");
    job.params.tool_shape = ToolShape::ball;  // the cutter the plain program would be run with
    EXPECT_LT(walk_cutter(job, lines).deepest_cut, -0.5);
}

}  // namespace
}  // namespace velkaro
