// The move stream read from G-code: modal words, units, stops, refused lines and arcs as chords.
#include "core/formats/gcode_moves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text/error.h"

namespace velkaro {
namespace {

struct Expected {
    double x, y, z;
    MotionMode mode;
    double feed;
    std::uint32_t line;
    bool stop;
    float dwell;
};

void expect_moves(const std::string& text, const std::vector<Expected>& want, float end_dwell = 0) {
    SCOPED_TRACE(text);
    const MoveStream s = read_moves(text);
    ASSERT_EQ(s.moves.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const MachineMove& m = s.moves[i];
        EXPECT_NEAR(m.x_mm, want[i].x, 1e-9);
        EXPECT_NEAR(m.y_mm, want[i].y, 1e-9);
        EXPECT_NEAR(m.z_mm, want[i].z, 1e-9);
        EXPECT_EQ(m.mode, want[i].mode);
        if (m.mode == MotionMode::feed) {
            EXPECT_NEAR(m.feed_mm_per_min, want[i].feed, 1e-9);
        }
        EXPECT_EQ(m.line, want[i].line);
        EXPECT_EQ(m.stop_before, want[i].stop);
        EXPECT_FLOAT_EQ(m.dwell_s, want[i].dwell);
    }
    EXPECT_FLOAT_EQ(s.end_dwell_s, end_dwell);
}

constexpr MotionMode R = MotionMode::rapid;
constexpr MotionMode F = MotionMode::feed;

TEST(GcodeMoves, ModalMotionFeedAndLineNumbers) {
    // Blank lines and comments count as lines; CR LF, LF and CR all end one.
    expect_moves("G0 X1\r\n\r\nG1 X2 F300\nX3 (X9) ; X8\rG0 Y1\nN70 g1 y2 z-1 f 150\n",
                 {{1, 0, 0, R, 0, 1, false, 0},
                  {2, 0, 0, F, 300, 3, false, 0},
                  {3, 0, 0, F, 300, 4, false, 0},
                  {3, 1, 0, R, 0, 5, false, 0},
                  {3, 2, -1, F, 150, 6, false, 0}});
}

TEST(GcodeMoves, UnitsDistanceModeAndOffsets) {
    expect_moves("G20 G91 G1 X1 F10\nX1,5\nG21 G90 X1\nG92 X0\nX2\nG92.1\nX2\nG53 G0 Z3\n",
                 {{25.4, 0, 0, F, 254, 1, false, 0},
                  {63.5, 0, 0, F, 254, 2, false, 0},
                  {1, 0, 0, F, 254, 3, false, 0},
                  {3, 0, 0, F, 254, 5, false, 0},
                  {2, 0, 0, F, 254, 7, false, 0},
                  {2, 0, 3, R, 0, 8, false, 0}});
}

TEST(GcodeMoves, ChangesOfSpindleCoolantDwellAndEndStopTheMachine) {
    // A command that repeats the present state (M3 while on, M5 while off, M8 while flooding)
    // does not stop; S changes stop only while the spindle runs.
    expect_moves(
        "S500\nM3\nG1 X1 F100\nM3\nX2\nS800\nX3\nM5\nX4\nM5 S900\nX5\nG4 P1.5\nG4 P0.5\nX6\n"
        "M8\nX7\nM8\nX8\nM9\nX9\nM30\n",
        {{1, 0, 0, F, 100, 3, true, 0},
         {2, 0, 0, F, 100, 5, false, 0},
         {3, 0, 0, F, 100, 7, true, 0},
         {4, 0, 0, F, 100, 9, true, 0},
         {5, 0, 0, F, 100, 11, false, 0},
         {6, 0, 0, F, 100, 14, true, 2},
         {7, 0, 0, F, 100, 16, true, 0},
         {8, 0, 0, F, 100, 18, false, 0},
         {9, 0, 0, F, 100, 20, true, 0}});
    expect_moves("G1 X1 F100\nG4 P2\nM2\n", {{1, 0, 0, F, 100, 1, false, 0}}, 2);
}

TEST(GcodeMoves, LinesTheControllerRefusesAddNothing) {
    // Unknown words, a missing number, a repeated word, a feed move without feed, arcs
    // without centre or with an end off the circle, a dwell without time.
    // A refused arc leaves the motion mode as it was.
    expect_moves(
        "G1 X1\nG0 X1\nG1 X5 A3\nG1 X-\nG1 X2 X3\nM6\nG1 X2 F10\nG2 X4\nG2 X4 Y0 I3 J0\nG4\n"
        "G64 X1\n%\n$H\nX3\n",
        {{1, 0, 0, R, 0, 2, false, 0}, {2, 0, 0, F, 10, 7, false, 0}, {3, 0, 0, F, 10, 14, false, 0}});
}

TEST(GcodeMoves, EndOfProgramResetsMotionAndDistanceMode) {
    expect_moves("G91 G0 X1 F50\nM30\nX1\n", {{1, 0, 0, R, 0, 1, false, 0}, {1, 0, 0, F, 50, 3, true, 0}});
}

// The arc's chords, checked against the circle itself: every chord end on the circle, the
// chord's middle about the tolerance from it at most, the last end at the target, the
// number of chords GRBL's rule gives, and the direction of travel.
struct ArcCase {
    const char* name;
    const char* text;
    int a0, a1;     // plane axes
    double c0, c1;  // centre in the plane
    double radius;
    double turn;  // signed angle travelled, radians (counter-clockwise positive)
    double end[3];
};

TEST(GcodeMoves, ArcsAreCutIntoChordsWithinTheTolerance) {
    const double pi = std::acos(-1.0);
    const ArcCase cases[] = {
        {"full circle CW, XY", "G17 G2 X0 Y0 I10 J0 F100", 0, 1, 10, 0, 10, -2 * pi, {0, 0, 0}},
        {"half circle CCW, XY, R", "G3 X10 Y0 R5 F100", 0, 1, 5, 0, 5, pi, {10, 0, 0}},
        {"quarter CW, XY, R", "G2 X5 Y5 R5 F100", 0, 1, 5, 0, 5, -pi / 2, {5, 5, 0}},
        {"three quarters CW, XY, -R", "G2 X5 Y5 R-5 F100", 0, 1, 0, 5, 5, -1.5 * pi, {5, 5, 0}},
        {"helix CCW, ZX", "G18 G3 X0 Z0 Y4 K20 F100", 2, 0, 20, 0, 20, 2 * pi, {0, 4, 0}},
        {"half CW, YZ", "G19 G2 Y0 Z6 K3 F100", 1, 2, 0, 3, 3, -pi, {0, 0, 6}},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        const double tol = 0.002;
        const MoveStream s = read_moves(c.text);
        const double wanted =
            std::floor(std::fabs(0.5 * c.turn * c.radius) / std::sqrt(tol * (2 * c.radius - tol)));
        ASSERT_EQ(s.moves.size(), static_cast<std::size_t>(wanted));
        double prev[3] = {0, 0, 0};
        double prev_angle = std::atan2(prev[c.a1] - c.c1, prev[c.a0] - c.c0);
        double travelled = 0;
        for (const MachineMove& m : s.moves) {
            const double p[3] = {m.x_mm, m.y_mm, m.z_mm};
            const double r = std::hypot(p[c.a0] - c.c0, p[c.a1] - c.c1);
            EXPECT_NEAR(r, c.radius, 1e-9);
            const double mid =
                std::hypot((p[c.a0] + prev[c.a0]) / 2 - c.c0, (p[c.a1] + prev[c.a1]) / 2 - c.c1);
            // The controller rounds the chord count down, so a chord may bulge a little more.
            const double n = static_cast<double>(s.moves.size());
            EXPECT_LE(c.radius - mid, tol * (n + 1) * (n + 1) / (n * n));
            const double angle = std::atan2(p[c.a1] - c.c1, p[c.a0] - c.c0);
            travelled += std::remainder(angle - prev_angle, 2 * pi);
            prev_angle = angle;
            for (int a = 0; a < 3; ++a) prev[a] = p[a];
            EXPECT_EQ(m.feed_mm_per_min, 100);
        }
        EXPECT_NEAR(travelled, c.turn, 1e-9);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(prev[a], c.end[a], 1e-9);
    }
}

TEST(GcodeMoves, ArcToleranceComesFromTheMachine) {
    EXPECT_EQ(read_moves("G2 X0 Y0 I10 F100", 0.02).moves.size(), 49u);  // floor(10π / √(0.02·19.98))
    EXPECT_EQ(read_moves("G2 X0 Y0 I10 F100", 0).moves.size(), 157u);    // the default
}

TEST(GcodeMoves, ShortTextCannotMakeMillionsOfChords) {
    std::string text = "F100\n";
    for (int i = 0; i < 400; ++i) text += "G2 X0 Y0 I1000 J0\n";
    EXPECT_THROW(read_moves(text, 1e-9), Error);
    EXPECT_NO_THROW(read_moves(text));
}

TEST(GcodeMoves, AnyBytesReadWithoutHarm) {
    std::string bytes;
    unsigned seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char pool[] = "GMXYZIJKRFPS0123456789.-,( );\n\r\x80\x00";
        bytes += pool[(seed >> 16) % (sizeof pool - 1)];
    }
    try {
        const MoveStream s = read_moves(bytes);
        for (const MachineMove& m : s.moves) EXPECT_TRUE(std::isfinite(m.x_mm + m.y_mm + m.z_mm));
    } catch (const Error&) {
    }
}

}  // namespace
}  // namespace velkaro
