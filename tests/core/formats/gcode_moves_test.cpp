// The move stream read from G-code: modal words, units, stops, refused lines and arcs as chords.
#include "core/formats/gcode_moves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/text/error.h"
#include "support/scoped_threads.h"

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
        ASSERT_LT(m.setting, s.settings.size());
        const MoveSetting& setting = s.settings[m.setting];
        EXPECT_NEAR(m.x_mm, want[i].x, 1e-9);
        EXPECT_NEAR(m.y_mm, want[i].y, 1e-9);
        EXPECT_NEAR(m.z_mm, want[i].z, 1e-9);
        EXPECT_EQ(m.mode(), want[i].mode);
        if (m.mode() == MotionMode::feed) {
            EXPECT_NEAR(setting.feed_mm_per_min, want[i].feed, 1e-9);
        }
        EXPECT_EQ(m.line, want[i].line);
        EXPECT_EQ(m.stop_before, want[i].stop);
        EXPECT_FLOAT_EQ(setting.dwell_s, want[i].dwell);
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

// Every refused line is counted, and the first one's number and reason kept as the user reads it.
TEST(GcodeMoves, RefusedLinesAreCountedWithTheFirstOnesReason) {
    const struct {
        const char* text;
        std::uint32_t line;
        const char* reason;
    } cases[] = {
        {"G0 X1\n(no feed yet)\nG1 X2\n", 3, "G1 without a feed rate"},
        {"G93 G1 X1\n", 1, "G1 without a feed rate"},
        {"G1 F10\nG1 X5 A3\n", 2, "unsupported word A"},
        {"G1 X-\n", 1, "X without a valid number"},
        {"G1 X2 X3 F10\n", 1, "X given twice"},
        {"M6\n", 1, "unsupported code M6"},
        {"G38.2 Z-1 F10\n", 1, "unsupported code G38.2"},
        {"G1 F10\nG2 X4\n", 2, "G2 whose centre or radius does not fit its end point"},
        {"G3 F10\n", 1, "G3 without axis words"},
        {"G4\n", 1, "G4 without a dwell time"},
        {"G80\nX1\n", 2, "axis words without a motion mode"},
        {"#1=2\n", 1, "'#' where a word's letter belongs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const MoveStream s = read_moves(c.text);
        EXPECT_EQ(s.refused.count, 1u);
        EXPECT_EQ(s.refused.first_line, c.line);
        EXPECT_EQ(s.refused.first_reason, c.reason);
    }
    const MoveStream none = read_moves("G0 X1\n%\n$H\n\n(comment)\nG1 X2 F100\n");
    EXPECT_EQ(none.refused.count, 0u);
    EXPECT_EQ(refused_lines_text(none.refused), "");
    // An "Export CNC" file: feed moves and no F word anywhere.
    const MoveStream no_feed = read_moves("G0 Z5\nG0 X0 Y0\nG1 Z-1\nG1 X10\nG1 Y10\nG0 Z5\n");
    EXPECT_EQ(no_feed.refused.count, 3u);
    EXPECT_EQ(refused_lines_text(no_feed.refused),
              "3 lines GRBL would refuse were skipped, the first line 3: G1 without a feed rate");
    EXPECT_EQ(refused_lines_text(read_moves("G1 F1\nX1 Q2\n").refused),
              "1 line GRBL would refuse was skipped: line 2: unsupported word Q");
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
            EXPECT_EQ(s.settings[m.setting].feed_mm_per_min, 100);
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

// The number reader in its plainest form: the kept digits as an integer, scaled by a power of
// ten from the library. The reader must give the same value, bit for bit.
bool reference_number(std::string_view s, std::size_t& i, double& value) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, scale = 0, kept = 0;
    bool mark = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            if (kept < 18) {
                mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
                if (mantissa != 0) ++kept;
                if (mark) ++scale;
            } else if (!mark) {
                --scale;
            }
        } else if ((c == '.' || c == ',') && !mark) {
            mark = true;
        } else if (c != ' ' && c != '\t') {
            break;
        }
    }
    if (digits == 0) return false;
    double v = static_cast<double>(mantissa);
    if (scale > 0)
        v /= std::pow(10.0, scale);
    else if (scale < 0)
        v *= std::pow(10.0, -scale);
    value = negative ? -v : v;
    return std::isfinite(value);
}

TEST(GcodeMoves, NumbersReadAsThePlainReferenceDoes) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "+7",
                                      "1.",
                                      ".5",
                                      ",25",
                                      "12,5",
                                      "1.2.3",
                                      "1..2",
                                      "- 3",
                                      "1 2. 5\t6",
                                      "",
                                      "-",
                                      ".",
                                      "X1",
                                      "0.1",
                                      "0.3",
                                      "2.675",
                                      "1e5",
                                      "9007199254740993",
                                      "123456789012345678901",
                                      "0.000000000000000000000000123",
                                      "99999999999999999999.99",
                                      "1" + std::string(320, '0'),
                                      "0." + std::string(400, '0') + "1",
                                      "0." + std::string(30, '9'),
                                      "800.1234",
                                      "-0.0001"};
    std::mt19937 rng(7);
    const char pool[] = "0123456789012345678901234567890123456789.,.,  \t-+X;";
    for (int n = 0; n < 200000; ++n) {
        std::string t;
        const int length = 1 + static_cast<int>(rng() % 26);
        for (int k = 0; k < length; ++k) t += pool[rng() % (sizeof pool - 1)];
        texts.push_back(t);
    }
    for (int n = 0; n < 100000; ++n) {  // well-formed, of the sizes programs hold
        char t[64];
        const double v = std::ldexp(static_cast<double>(rng()), -static_cast<int>(rng() % 40)) - 1000;
        std::snprintf(t, sizeof t, "%.*f", static_cast<int>(rng() % 9), v);
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        std::size_t i = 0, j = 0;
        double v = 0, w = 0;
        const bool ok = read_gcode_number(t, i, v), want = reference_number(t, j, w);
        ASSERT_EQ(ok, want) << t;
        ASSERT_EQ(i, j) << t;
        if (ok) {
            ASSERT_EQ(std::memcmp(&v, &w, sizeof v), 0) << t << ": " << v << " against " << w;
        }
    }
}

// A file is read in pieces and its moves reserved ahead; the moves must be those of the same
// text read whole, for well-formed and malformed lines alike, with every kind of line end.
TEST(GcodeMoves, FileReadsAsTheSameTextWhole) {
    std::mt19937 rng(11);
    const char* words[] = {"G0",   "G1",     "G01",     "G1.0", "G0.5", "G2",     "G3",  "G91",  "G90",
                           "G20",  "G21",    "G4 P0.5", "M3",   "M5",   "M8",     "M9",  "F300", "F1,5",
                           "X",    "Y",      "Z",       "I",    "J",    "R",      "N12", "(c)",  ";x",
                           "S900", "G92 X0", "G28",     "Q",    "X1X2", "G1000.5"};
    const char* ends[] = {"\n", "\r\n", "\r"};
    std::string text;
    while (text.size() < (3u << 20)) {
        const int count = static_cast<int>(rng() % 5);
        for (int k = 0; k < count; ++k) {
            const std::string w = words[rng() % std::size(words)];
            text += w;
            if (w.size() == 1)
                text += std::to_string(static_cast<int>(rng() % 2000) - 1000) + "." +
                        std::to_string(rng() % 10000);
            text += ' ';
        }
        text += ends[rng() % 3];
    }
    const auto file = std::filesystem::path(testing::TempDir()) / "gcode_moves_file.cnc";
    std::ofstream(file, std::ios::binary) << text;
    const MoveStream whole = read_moves(text);
    ASSERT_GT(whole.moves.size(), 100000u);
    for (int threads : {1, 2}) {  // the words are read on a second thread with two
        SCOPED_TRACE(threads);
        const test::ScopedThreads scoped(threads);
        const MoveStream read = read_moves_file(file);
        ASSERT_EQ(read.moves.size(), whole.moves.size());
        for (std::size_t k = 0; k < whole.moves.size(); ++k) {
            const MachineMove &a = read.moves[k], &b = whole.moves[k];
            ASSERT_TRUE(a.x_mm == b.x_mm && a.y_mm == b.y_mm && a.z_mm == b.z_mm && a.setting == b.setting &&
                        a.line == b.line && a.rapid == b.rapid && a.stop_before == b.stop_before)
                << "move " << k << ", line " << b.line;
        }
        ASSERT_EQ(read.settings.size(), whole.settings.size());
        for (std::size_t k = 0; k < whole.settings.size(); ++k) {
            EXPECT_EQ(read.settings[k].feed_mm_per_min, whole.settings[k].feed_mm_per_min);
            EXPECT_EQ(read.settings[k].dwell_s, whole.settings[k].dwell_s);
        }
        EXPECT_EQ(read.end_dwell_s, whole.end_dwell_s);
    }
    std::filesystem::remove(file);
}

// A cancel from the progress report ends the reading at once, with either thread count; the
// progress shares grow and stay within 0 to 1.
TEST(GcodeMoves, ProgressReportsAndACancelEndTheFileReading) {
    const auto file = std::filesystem::path(testing::TempDir()) / "gcode_moves_cancel.cnc";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 400000; ++i) out << "G1 X" << i % 100 << " F300\n";
    }
    struct Cancelled {};
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        const test::ScopedThreads scoped(threads);
        std::vector<double> shares;
        const auto progress = [&](double share) {
            shares.push_back(share);
            if (shares.size() == 3) throw Cancelled{};
        };
        EXPECT_THROW(read_moves_file(file, kArcToleranceMm, progress), Cancelled);
        ASSERT_EQ(shares.size(), 3u);
        EXPECT_NEAR(shares[0], 65536.0 / 400001, 1e-9);
        EXPECT_NEAR(shares[2], 3 * 65536.0 / 400001, 1e-9);
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace velkaro
