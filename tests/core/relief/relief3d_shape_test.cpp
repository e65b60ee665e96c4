// The 3D generator with a cutter shape: the header line, rises before row steps and returns, and
// the cutter placed along every written move never cutting below the target surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

#include "core/relief/cutter_compensation.h"
#include "core/relief/relief3d.h"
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
    // moves between rows differ. Rows are given top first; table row 0 is the bottom one.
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
         {"N18 Y0.", "N19 Z-2.", "N20 X0.2 Z-2.", "N21 Z0.", "N22 Y0.2", "N23 X0.2", "N24 X0. Z-2."}},
        {"X+: down at X 0 only to the height of that column, not to where the row ended",
         {{0, 0}, {255, 0}},
         1,
         "N22 X0.2 Z-2.",
         {"N22 X0.2 Z-2.", "N23 G0 Z2.", "N24 X0.2 Z2.", "N25 G0 X0.", "N26 X0. Z2.", "N27 G01 X0. Z0.",
          "N28 Y0.2", "N29 X0. Z-2."}},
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

// The cutter run along a written program over the target surface of the job's picture.
class CutterCheck {
  public:
    CutterCheck(const Job& job) : p_(job.params), plane_(job.relief.tabl_punktow) {
        levels_ = depth_levels(p_, job.relief.stats, plane_.white());
        const double radius = p_.srfreza / 2;
        const int reach = static_cast<int>(radius / p_.coile) + 1;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const double d = p_.coile * std::sqrt(dx * dx + dy * dy);
                if (d <= radius)
                    footprint_.push_back({dx, dy, cutter_height(p_.tool_shape, radius, p_.tool_angle, d)});
            }
    }

    // How far the cutter's surface stays above the target with its tip at (x, y, z) mm, which
    // lies on a pixel centre: negative when it cuts below the target.
    double clearance(double x, double y, double z) const {
        const int cx = static_cast<int>(std::lround(x / p_.coile)),
                  cy = static_cast<int>(std::lround(y / p_.coile));
        double least = 1e9;
        for (const Offset& o : footprint_) {
            const int qx = cx + o.dx, qy = cy + o.dy;
            if (qx < 0 || qy < 0 || qx >= plane_.width() || qy >= plane_.height()) continue;
            least = std::min(least, z + o.h - levels_[plane_.at(qx, qy)].z);
        }
        return least;
    }

  private:
    struct Offset {
        int dx, dy;
        double h;
    };
    JobParams p_;
    BrightnessPlane plane_;
    DepthLevels levels_;
    std::vector<Offset> footprint_;
};

struct Move {
    double x0, y0, z0, x1, y1, z1;
    bool rapid;
    bool last_pass;
};

// The moves of a written program: every line with an axis word, from where the one before ended.
std::vector<Move> moves_of(const Lines& lines, double safe) {
    std::vector<Move> moves;
    double x = 0, y = 0, z = safe;
    bool last_pass = false;
    for (const std::string& full : lines) {
        std::istringstream words(full);
        std::string word;
        bool rapid = false, moved = false;
        double nx = x, ny = y, nz = z;
        while (words >> word) {
            if (word[0] == 'N') continue;
            if (word[0] == ';') {
                // "; ******** course J / r": the last pass when J equals r.
                const std::size_t slash = full.rfind(" / ");
                if (full.find("********") != std::string::npos && slash != std::string::npos) {
                    const std::size_t j = full.rfind(' ', slash - 1);
                    last_pass = full.substr(j + 1, slash - j - 1) == full.substr(slash + 3);
                }
                break;
            }
            if (word == "G0") rapid = true;
            const char axis = word[0];
            if (axis == 'X' || axis == 'Y' || axis == 'Z') {
                const double v = std::stod(word.substr(1));
                (axis == 'X' ? nx : axis == 'Y' ? ny : nz) = v;
                moved = true;
            }
        }
        if (!moved) continue;
        moves.push_back({x, y, z, nx, ny, nz, rapid, last_pass});
        x = nx;
        y = ny;
        z = nz;
    }
    return moves;
}

struct Walked {
    double deepest_cut = 0;  // most negative clearance met
    double worst_touch = 0;  // largest clearance at a written relief point of the last pass
    int touch_points = 0;
};

Walked walk_cutter(const Job& job, const Lines& lines) {
    const CutterCheck cutter(job);
    const double step = job.params.coile;
    Walked w;
    bool after_rapid = false;
    for (const Move& m : moves_of(lines, job.params.z_wysnad)) {
        const double dx = m.x1 - m.x0, dy = m.y1 - m.y0;
        const bool on_grid = dx == 0 || dy == 0;
        const int n =
            on_grid ? static_cast<int>(std::lround(std::max(std::fabs(dx), std::fabs(dy)) / step)) : 1;
        // Pixel centres along the move with Z interpolated; a move in Z alone at its lower end, a
        // move across both X and Y (only rapid ones at the safe height) at its ends.
        if (n == 0)
            w.deepest_cut = std::min(w.deepest_cut, cutter.clearance(m.x1, m.y1, std::min(m.z0, m.z1)));
        for (int i = 0; i <= n && n > 0; ++i) {
            const double t = static_cast<double>(i) / n;
            const double z = m.z0 + (m.z1 - m.z0) * t;
            w.deepest_cut = std::min(w.deepest_cut, cutter.clearance(m.x0 + dx * t, m.y0 + dy * t, z));
        }
        // Relief points: the end of a move along the row, or of a plunge that no rapid move
        // brought the cutter to (rises and steps end above the surface on purpose).
        const bool along_row = dy == 0 && dx != 0;
        const bool plunge = dx == 0 && dy == 0 && m.z1 < m.z0 && !after_rapid;
        if (m.last_pass && !m.rapid && (along_row || plunge)) {
            w.worst_touch = std::max(w.worst_touch, cutter.clearance(m.x1, m.y1, m.z1));
            ++w.touch_points;
        }
        if (!(dx == 0 && dy == 0 && m.z1 == m.z0)) after_rapid = m.rapid;
    }
    return w;
}

// A picture with smooth hills, sharp edges and noise.
Job random_job(std::uint32_t seed) {
    std::mt19937 rng(seed);
    const int w = 31, h = 23;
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

TEST(Relief3dShape, CutterNeverGoesBelowTheTargetAndTouchesItAtEveryPoint) {
    // The output rounds every coordinate to 0.001 mm.
    constexpr double kRounding = 0.0005 + 1e-5;
    struct Case {
        ToolShape shape;
        double diameter, angle;
        std::int32_t direction, czyuwzgl_frez, czyuwzglgl;
        bool one_pass;
    };
    const Case cases[] = {
        {ToolShape::ball, 3, 90, 2, 0, 0, false}, {ToolShape::ball, 1.3, 90, 1, 0, 1, false},
        {ToolShape::flat, 1, 90, 2, 1, 0, false}, {ToolShape::flat, 2, 90, 1, 0, 0, true},
        {ToolShape::v, 2, 60, 2, 0, 1, true},     {ToolShape::v, 4, 120, 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "shape " << static_cast<int>(c.shape) << " diameter " << c.diameter << " direction "
                     << c.direction << " rows per step " << c.czyuwzgl_frez);
        Job job = random_job(static_cast<std::uint32_t>(c.diameter * 10) + c.direction);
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
        EXPECT_GE(w.deepest_cut, -kRounding);
        EXPECT_LE(w.worst_touch, kRounding);
        EXPECT_GT(w.touch_points, 23 / (c.czyuwzgl_frez ? 5 : 1));
    }
}

TEST(Relief3dShape, PlainReliefGougesWhereTheCompensatedOneDoesNot) {
    // The check above has teeth: the same walk without a shape cuts far below the target.
    Job job = random_job(1);
    const Lines lines = generate(job, "plain");
    job.params.tool_shape = ToolShape::ball;  // the cutter the plain program would be run with
    EXPECT_LT(walk_cutter(job, lines).deepest_cut, -0.5);
}

}  // namespace
}  // namespace velkaro
