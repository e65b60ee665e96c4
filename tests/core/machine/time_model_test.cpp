// The time model on hand-worked programs and, on random moves, against its two bounds: the
// moves at their full rate, and the same moves each run alone from standstill to standstill,
// timed by stepping through them in small time steps.
#include "core/machine/time_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/formats/gcode_moves.h"

namespace velkaro {
namespace {

// Default machine: X, Y 3000 mm/min and 200 mm/s², Z 1000 mm/min and 100 mm/s², junction 0.01 mm;
// without the controller's pause at rest unless a case is about it.
MachineProfile no_pause() {
    MachineProfile m;
    m.idle_delay_ms = 255;
    return m;
}

struct Case {
    const char* name;
    const char* program;
    double seconds;
};

TEST(TimeModel, HandWorkedPrograms) {
    const Case cases[] = {
        // 10 mm/s at 200 mm/s²: 0.05 s and 0.25 mm to speed up and again to stop; 99.5 mm at
        // 10 mm/s take 9.95 s.
        {"long move reaches its feed", "G1 X100 F600", 10.05},
        // 0.2 mm cannot reach 10 mm/s (that needs 0.5 mm): peak v² = a·L = 40, v = 6.3246 mm/s,
        // up and down in 2v/a = 0.063246 s.
        {"short move stays below its feed", "G1 X0.2 F600", 0.0632456},
        // Straight on: the junction does not slow, 20 mm at 10 mm/s plus one start and one stop:
        // 2 + 0.05.
        {"straight continuation", "G1 X10 F600\nG1 X20", 2.05},
        // Right angle: cos θ = 0, sin(θ/2) = 0.70711, the corner's direction (-1, 1)/√2 allows
        // 282.84 mm/s²; v² = 282.84 · 0.01 · 0.70711 / 0.29289 = 6.8284, v = 2.6131 mm/s.
        // Each leg: up 0.05 s / 0.25 mm, down to 2.6131 in 0.036935 s / 0.232929 mm, the rest
        // 9.517071 mm in 0.951707 s: 1.038642 s, twice.
        {"right-angle corner", "G1 X10 F600\nG1 Y10", 2.077284},
        // X and Z together at 45°: Z's 100 mm/s² over 0.70711 of the direction gives 141.42 mm/s²;
        // 14.1421 mm, up and down 0.070711 s and 0.353553 mm each, 13.435029 mm at 10 mm/s.
        {"limited by Z's acceleration", "G1 X10 Z10 F600", 1.4849242},
        // 50 mm/s at 200 mm/s²: 0.25 s and 6.25 mm each way, 87.5 mm in 1.75 s.
        {"rapid at the X rate", "G0 X100", 2.25},
        // Z alone: 1000 mm/min = 16.667 mm/s at 100 mm/s²: 0.16667 s and 1.38889 mm each way,
        // 7.22222 mm in 0.43333 s.
        {"rapid at the Z rate", "G0 Z10", 0.7666667},
        // A feed above the axis rate runs at the rate: as the rapid.
        {"feed above the rate", "G1 X100 F9000", 2.25},
        // The spindle stops in the middle: two runs of 10 mm from standstill, 1.05 s each, and a
        // dwell of 1.5 s.
        {"spindle change mid-run", "M3 S1000\nG1 X10 F600\nM5\nG1 X20\nG4 P1.5", 3.6},
        {"repeated spindle state does not stop", "M3 S1000\nG1 X10 F600\nM3\nG1 X20", 2.05},
        // F600 then F1200 straight on: the junction takes the slower 10 mm/s. First: up 0.05 s,
        // 9.75 mm in 0.975 s. Second: 10 to 20 mm/s in 0.05 s over 0.75 mm, down in 0.1 s over
        // 1 mm, 8.25 mm at 20 mm/s in 0.4125 s.
        {"feed change per line", "G1 X10 F600\nG1 X20 F1200", 1.5875},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimeEstimate e = estimate_time(read_moves(c.program), no_pause());
        EXPECT_NEAR(e.total_s, c.seconds, 1e-5);
    }
}

TEST(TimeModel, ControllerPausesTwiceItsIdleDelayWhenTheMachineComesToRest) {
    // The spindle case above: two rests with motion before them (the M5 and the end), 2 · 2 · 25 ms;
    // the M3 before any motion and the dwell right after the M5 add no pause.
    const MoveStream s = read_moves("M3 S1000\nG1 X10 F600\nM5\nG4 P1.5\nG1 X20\n");
    EXPECT_NEAR(estimate_time(s, MachineProfile{}).total_s, 3.6 + 0.1, 1e-9);
    MachineProfile slow_release;
    slow_release.idle_delay_ms = 200;
    EXPECT_NEAR(estimate_time(s, slow_release).total_s, 3.6 + 0.8, 1e-9);
}

TEST(TimeModel, SplitsCuttingRapidsAndDwellsAndTimesEveryMove) {
    const MoveStream s = read_moves("G0 X100\nG1 X100 F600\nG1 X0\nG4 P2\nG1 X0.2\n");
    std::vector<float> ends;
    const TimeEstimate e = estimate_time(s, no_pause(), &ends);
    EXPECT_NEAR(e.rapid_s, 2.25, 1e-6);
    EXPECT_DOUBLE_EQ(e.rapid_mm, 100);
    EXPECT_NEAR(e.cutting_s, 10.05 + 0.0632456, 1e-6);
    EXPECT_NEAR(e.cutting_mm, 100.2, 1e-9);
    EXPECT_DOUBLE_EQ(e.dwell_s, 2);
    EXPECT_NEAR(e.total_s, 2.25 + 10.05 + 2 + 0.0632456, 1e-6);
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_NEAR(ends[0], 2.25, 1e-5);
    EXPECT_EQ(ends[1], ends[0]) << "a move of no length ends with the one before";
    EXPECT_NEAR(ends[2], 12.3, 1e-5);
    EXPECT_NEAR(ends[3], e.total_s, 1e-5);
}

TEST(TimeModel, LookAheadReachesOnlyFifteenBlocks) {
    // 100 moves of 0.1 mm straight on at 3000 mm/min: with a deep look-ahead the machine would
    // cruise at 50 mm/s, but 15 blocks are 1.5 mm, from which 200 mm/s² stops only from
    // √(2 · 200 · 1.5) = 24.5 mm/s. So the 10 mm take longer than 10 / 50 + 0.25 s.
    std::string program = "G1 F3000\n";
    for (int i = 1; i <= 100; ++i) program += "X" + std::to_string(i * 0.1) + "\n";
    const double t = estimate_time(read_moves(program), no_pause()).total_s;
    EXPECT_GT(t, 10.0 / 24.5);
    EXPECT_LT(t, 10.0 / 24.5 + 2 * 24.5 / 200);
}

// Short fast moves: each lasts less than one of the controller's 10 ms step segments, so the
// five segments it prepares at a time take five blocks out of the planner at once, with the
// speeds planned before the blocks after them came in. The seconds are GRBL 1.1h's own (its
// planner and step preparation run over the same program, with this profile, 250 steps/mm).
TEST(TimeModel, ShortFastMovesLeaveThePlannerFiveSegmentsAtATime) {
    std::string rapids = "G90\nG21\nG0 Z2\nG0 X0 Y0\n", feeds = rapids;
    for (int i = 1; i <= 200; ++i) {
        char x[32], z[32];
        std::snprintf(x, sizeof x, "%.1f", 0.2 * i);
        std::snprintf(z, sizeof z, "%.4f", 2 - 0.004 * i * i / 200);
        rapids += std::string("G0 X") + x + "\n";
        feeds += std::string("G1 X") + x + " Z" + z + " F3000\n";
    }
    const Case cases[] = {
        {"200 rapids of 0.2 mm", rapids.c_str(), 1.791521},
        {"200 feed moves of 0.2 mm at the rate, bending down in Z", feeds.c_str(), 1.791740},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimeEstimate e = estimate_time(read_moves(std::string(c.program) + "M30\n"), MachineProfile{});
        EXPECT_NEAR(e.total_s, c.seconds, 0.002 * c.seconds);
    }
}

// ---- random moves against the bounds -----------------------------------------------------

// Rate and acceleration of a move along `u` (unit vector): the most every axis allows.
void axis_limits(const MachineProfile& m, const double u[3], double& rate, double& accel) {
    const double rates[3] = {m.rate_x, m.rate_y, m.rate_z};
    const double accels[3] = {m.accel_x, m.accel_y, m.accel_z};
    rate = accel = 1e300;
    for (int a = 0; a < 3; ++a) {
        if (u[a] == 0) continue;
        rate = std::min(rate, rates[a] / std::fabs(u[a]));
        accel = std::min(accel, accels[a] / std::fabs(u[a]));
    }
}

// One move from standstill to standstill, stepped in time: speed up while the rest of the way
// still allows stopping, otherwise slow down.
double stepped_seconds(double length, double rate_mm_s, double accel) {
    const double dt = 1e-5;
    double s = 0, v = 0, t = 0;
    while (s < length) {
        const double up = std::min(v + accel * dt, rate_mm_s);
        double next = up;
        if ((up * up) / (2 * accel) >= length - s - up * dt) next = std::max(v - accel * dt, accel * dt);
        s += 0.5 * (v + next) * dt;
        v = next;
        t += dt;
    }
    return t;
}

TEST(TimeModel, RandomMovesStayBetweenFullRateAndStopAtEveryJunction) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        MachineProfile m = no_pause();
        m.rate_x = 500 + 5000 * unit(rng);
        m.rate_y = 500 + 5000 * unit(rng);
        m.rate_z = 200 + 2000 * unit(rng);
        m.accel_x = 20 + 500 * unit(rng);
        m.accel_y = 20 + 500 * unit(rng);
        m.accel_z = 10 + 300 * unit(rng);
        m.junction = 0.001 + 0.1 * unit(rng);
        MoveStream s;
        double p[3] = {0, 0, 0};
        double lower = 0, upper = 0;
        const int n = 1 + static_cast<int>(60 * unit(rng));
        for (int i = 0; i < n; ++i) {
            MachineMove mv;
            const double scale = unit(rng) < 0.5 ? 0.3 : 20;
            double d[3];
            for (int a = 0; a < 3; ++a) d[a] = unit(rng) < 0.3 ? 0 : scale * (2 * unit(rng) - 1);
            const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            mv.x_mm = p[0] += d[0];
            mv.y_mm = p[1] += d[1];
            mv.z_mm = p[2] += d[2];
            mv.rapid = unit(rng) < 0.2;
            const double feed = 50 + 4000 * unit(rng);
            mv.stop_before = unit(rng) < 0.05;
            mv.setting = static_cast<std::uint32_t>(s.settings.size());
            s.settings.push_back({feed, 0});
            s.moves.push_back(mv);
            if (len == 0) continue;
            const double u[3] = {d[0] / len, d[1] / len, d[2] / len};
            double rate, accel;
            axis_limits(m, u, rate, accel);
            if (!mv.rapid) rate = std::min(rate, feed);
            lower += len / rate * 60;
            upper += stepped_seconds(len, rate / 60, accel);
        }
        const double t = estimate_time(s, m).total_s;
        EXPECT_GE(t, lower * (1 - 1e-9));
        EXPECT_LE(t, upper * (1 + 1e-4) + 1e-4);
        const double stopping =
            estimate_time(s, m, nullptr, {.stop_at_every_move = true, .check = {}}).total_s;
        EXPECT_LE(t, stopping * (1 + 1e-12));
        EXPECT_NEAR(stopping, upper, upper * 1e-4 + 1e-4) << "each move alone matches the stepped one";
    }
}

}  // namespace
}  // namespace velkaro
