// The roughing planner on hand-worked surfaces and, against a dense-sampling carving written here,
// on random ones.
#include "core/plan/rough_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "core/plan/plan_cutter.h"
#include "core/text/error.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

ReliefSurface surface(std::int32_t w, std::int32_t h, double coile,
                      const std::function<double(double, double)>& z) {
    ReliefSurface s;
    s.width = w;
    s.height = h;
    s.coile = coile;
    s.z.resize(static_cast<std::size_t>(w * h));
    for (std::int32_t r = 0; r < h; ++r)
        for (std::int32_t c = 0; c < w; ++c)
            s.z[static_cast<std::size_t>(r * w + c)] = static_cast<float>(z(c * coile, r * coile));
    return s;
}

RoughSettings settings(ToolShape shape, double diameter, double stepdown, double stepover, double leave) {
    RoughSettings rs;
    rs.tool = CutterChoice{shape, diameter, 90};
    rs.stepdown = stepdown;
    rs.stepover = stepover;
    rs.leave = leave;
    rs.feed = 1000;
    rs.plunge = 300;
    rs.safe_z = 2;
    return rs;
}

// Height between two samples of a move in the carving, mm: what the carving may leave too high.
constexpr double kHeightStep = 0.001;

// Dense-sampling carving of a plan: the stock at every pixel centre, starting at the top, lowered
// by the cutter's body at points along every feed move no more than `step` mm apart. While it
// carves it measures what the rules forbid.
struct Carving {
    const ReliefSurface& s;
    CutterForm cutter;
    double leave;
    std::vector<double> stock;
    double worst_gouge = -1e9;       // largest S + leave - body over every sample
    double worst_rapid_cut = -1e9;   // largest stock - body under a rapid
    double worst_engagement = -1e9;  // largest stock - body under a feed move (material entered)
    double deepest_tip = 1e9;
    TipPoint engagement_at;
    std::size_t feed_samples = 0;

    Carving(const ReliefSurface& surface, CutterForm c, double leave_mm, double top)
        : s(surface), cutter(c), leave(leave_mm), stock(surface.z.size(), top) {}

    void sample(double x, double y, double z, bool rapid) {
        const double r = cutter.radius;
        const std::int32_t c0 = std::max(0, static_cast<std::int32_t>(std::floor((x - r) / s.coile)));
        const std::int32_t c1 =
            std::min(s.width - 1, static_cast<std::int32_t>(std::ceil((x + r) / s.coile)));
        const std::int32_t r0 = std::max(0, static_cast<std::int32_t>(std::floor((y - r) / s.coile)));
        const std::int32_t r1 =
            std::min(s.height - 1, static_cast<std::int32_t>(std::ceil((y + r) / s.coile)));
        for (std::int32_t row = r0; row <= r1; ++row)
            for (std::int32_t col = c0; col <= c1; ++col) {
                const double d = std::hypot(col * s.coile - x, row * s.coile - y);
                if (d > r) continue;
                const double body = z + cutter.height(d);
                const std::size_t i = static_cast<std::size_t>(row * s.width + col);
                worst_gouge = std::max(worst_gouge, s.z[i] + leave - body);
                if (rapid) {
                    worst_rapid_cut = std::max(worst_rapid_cut, stock[i] - body);
                } else {
                    if (stock[i] - body > worst_engagement) {
                        worst_engagement = stock[i] - body;
                        engagement_at = {x, y, z};
                    }
                    stock[i] = std::min(stock[i], body);
                }
            }
        if (!rapid) {
            deepest_tip = std::min(deepest_tip, z);
            ++feed_samples;
        }
    }

    void run(const PlanPath& path, double step) {
        double x = path.start_x, y = path.start_y, z = path.start_z;
        for (const PlanMove& m : path.moves) {
            const double length =
                std::sqrt((m.x - x) * (m.x - x) + (m.y - y) * (m.y - y) + (m.z - z) * (m.z - z));
            // Samples no more than `step` apart and 0.001 mm apart in height.
            const int n = std::max({1, static_cast<int>(std::ceil(length / step)),
                                    static_cast<int>(std::ceil(std::abs(m.z - z) / kHeightStep))});
            for (int i = 1; i <= n; ++i) {
                const double t = static_cast<double>(i) / n;
                sample(x + t * (m.x - x), y + t * (m.y - y), z + t * (m.z - z), m.rapid());
            }
            x = m.x;
            y = m.y;
            z = m.z;
        }
    }
};

struct Outcome {
    RoughPlan plan;
    Carving carving;
};

Outcome rough(const ReliefSurface& s, const RoughSettings& rs, RoughOrder order, double step = 0.01) {
    test::FakeUi ui;
    RoughPlan plan = plan_roughing(s, rs, ui, order);
    Carving carving(s, cutter_form(rs.tool), rs.leave, rs.top);
    carving.run(plan.path, step);
    return Outcome{std::move(plan), std::move(carving)};
}

// The rules every plan keeps, as the carving measured them.
void expect_rules(const Outcome& o, const RoughSettings& rs, const std::string& name) {
    EXPECT_LE(o.carving.worst_gouge, kGougeSlack) << name;
    EXPECT_LE(o.carving.worst_rapid_cut, 0.0) << name;
    EXPECT_LE(o.carving.worst_engagement, rs.stepdown + kHeightStep + 1e-4)
        << name << " at " << o.carving.engagement_at.x << " " << o.carving.engagement_at.y << " "
        << o.carving.engagement_at.z << " shape " << static_cast<int>(rs.tool.shape) << " d "
        << rs.tool.diameter;
    for (const PlanMove& m : o.plan.path.moves) {
        EXPECT_EQ(m.x, std::round(m.x * 1000) / 1000) << name;
        EXPECT_EQ(m.z, std::round(m.z * 1000) / 1000) << name;
        if (!m.rapid()) {
            EXPECT_TRUE(m.feed == rs.feed || m.feed == rs.plunge) << name;
        }
    }
}

TEST(RoughPlan, FlatTopIsOneLevelLayerAtTheStockLeft) {
    const ReliefSurface s = surface(41, 21, 0.25, [](double, double) { return -0.5; });
    const RoughSettings rs = settings(ToolShape::flat, 2, 2, 1, 0.3);
    for (RoughOrder order : {RoughOrder::rows, RoughOrder::nearest}) {
        const Outcome o = rough(s, rs, order);
        expect_rules(o, rs, "flat top");
        EXPECT_EQ(o.plan.layers, 1);
        EXPECT_DOUBLE_EQ(o.plan.deepest, -0.2);
        for (const PlanMove& m : o.plan.path.moves)
            if (!m.rapid()) {
                EXPECT_DOUBLE_EQ(m.z, -0.2);
            }
        // Rows at Y 0, 1, ..., 5 mm; with a 2 mm cutter every centre is carved to -0.2.
        EXPECT_EQ(o.plan.pieces, 6u);
        for (double z : o.carving.stock) EXPECT_NEAR(z, -0.2, 1e-9);
        // One plunge; every other row is reached at depth.
        EXPECT_EQ(o.plan.lifts, 1u);
    }
}

TEST(RoughPlan, DeepPitIsCutInLayersAndOnlyInsideIt) {
    // A square pit 5 mm deep from X 3 to 7 and Y 2 to 6 in a 10 x 8 mm plate.
    auto pit = [](double x, double y) { return x >= 3 && x <= 7 && y >= 2 && y <= 6 ? -5.0 : 0.0; };
    const ReliefSurface s = surface(41, 33, 0.25, pit);
    const RoughSettings rs = settings(ToolShape::flat, 2, 2, 0.8, 0.3);
    const Outcome o = rough(s, rs, RoughOrder::rows);
    expect_rules(o, rs, "pit");
    EXPECT_EQ(o.plan.layers, 3);
    EXPECT_DOUBLE_EQ(o.plan.deepest, -4.7);
    EXPECT_DOUBLE_EQ(o.carving.deepest_tip, -4.7);
    // The tip below the top only where the whole cutter fits in the pit: X 4..6, Y 3..5.
    double x0 = 1e9, x1 = -1e9;
    for (const PlanMove& m : o.plan.path.moves)
        if (!m.rapid() && m.z < 0) {
            x0 = std::min(x0, m.x);
            x1 = std::max(x1, m.x);
            EXPECT_GE(m.y, 3 - 1e-9);
            EXPECT_LE(m.y, 5 + 1e-9);
        }
    EXPECT_DOUBLE_EQ(x0, 4);
    EXPECT_DOUBLE_EQ(x1, 6);
    // Its floor is carved to 4.7 mm deep everywhere the cutter reached.
    EXPECT_NEAR(o.carving.stock[static_cast<std::size_t>(16 * 41 + 20)], -4.7, 1e-9);
}

TEST(RoughPlan, WallHigherThanALayerIsApproachedLayerByLayer) {
    // Left of X 5 lies 5 mm deep, right of it the top: the wall is two and a half layers high.
    const ReliefSurface s = surface(41, 17, 0.25, [](double x, double) { return x < 5 ? -5.0 : 0.0; });
    for (ToolShape shape : {ToolShape::flat, ToolShape::ball}) {
        const RoughSettings rs = settings(shape, 2, 2, 0.8, 0.3);
        const Outcome o = rough(s, rs, RoughOrder::rows);
        expect_rules(o, rs, shape == ToolShape::flat ? "wall flat" : "wall ball");
        EXPECT_EQ(o.plan.layers, 3);
        // Nothing is cut right of the wall, and the flat cutter stands off it by its radius.
        for (const PlanMove& m : o.plan.path.moves)
            if (!m.rapid() && m.z < 0.3 - 1e-9) {
                EXPECT_LE(m.x, shape == ToolShape::flat ? 4.0 : 4.75) << m.z;
            }
        // Layers at -2 and -4, then the floor at -4.7 for the flat cutter.
        if (shape == ToolShape::flat) {
            EXPECT_DOUBLE_EQ(o.carving.deepest_tip, -4.7);
        }
    }
}

TEST(RoughPlan, NarrowValleyTheCutterCannotEnterIsLeft) {
    // A valley 1 mm wide and 4 mm deep; the 2 mm flat cutter cannot go below the top beside it.
    const ReliefSurface s =
        surface(41, 17, 0.25, [](double x, double) { return x > 4.6 && x < 5.4 ? -4.0 : 0.0; });
    const RoughSettings rs = settings(ToolShape::flat, 2, 2, 0.8, 0.3);
    const Outcome o = rough(s, rs, RoughOrder::rows);
    EXPECT_TRUE(o.plan.path.moves.empty());
    EXPECT_EQ(o.plan.layers, 0);
    // A 0.5 mm cutter enters it, to its floor plus the stock left.
    const RoughSettings fine = settings(ToolShape::flat, 0.5, 2, 0.2, 0.3);
    const Outcome f = rough(s, fine, RoughOrder::rows);
    expect_rules(f, fine, "valley");
    EXPECT_EQ(f.plan.layers, 2);
    EXPECT_DOUBLE_EQ(f.carving.deepest_tip, -3.7);
}

TEST(RoughPlan, RefusesASafeHeightAtOrBelowTheTop) {
    const ReliefSurface s = surface(5, 5, 0.25, [](double, double) { return -1.0; });
    RoughSettings rs = settings(ToolShape::flat, 2, 2, 0.8, 0.3);
    rs.safe_z = 0;
    test::FakeUi ui;
    EXPECT_THROW((void)plan_roughing(s, rs, ui), Error);
}

// Random reliefs of hills, pits and steps, random cutters and settings: the carving never goes
// below S + leave, no rapid cuts and the cutter never enters more than one layer of material.
TEST(RoughPlan, RandomReliefsKeepTheRulesAgainstADenseCarving) {
    std::mt19937 rng(20261218);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 24; ++round) {
        const std::int32_t w = 20 + static_cast<std::int32_t>(u(rng) * 20),
                           h = 14 + static_cast<std::int32_t>(u(rng) * 16);
        const double coile = u(rng) < 0.5 ? 0.25 : 0.2;
        struct Bump {
            double x, y, r, z;
            bool step;
        };
        std::vector<Bump> bumps;
        for (int k = 0; k < 4; ++k)
            bumps.push_back(Bump{u(rng) * w * coile, u(rng) * h * coile, 0.5 + u(rng) * 2.5, -1 - u(rng) * 5,
                                 u(rng) < 0.4});
        const double base = -u(rng) * 1.5;
        auto z = [&](double x, double y) {
            double v = base;
            for (const Bump& b : bumps) {
                const double d = std::hypot(x - b.x, y - b.y);
                v += b.step ? (d < b.r ? b.z : 0) : b.z * std::exp(-d * d / (b.r * b.r));
            }
            return v;
        };
        const ReliefSurface s = surface(w, h, coile, z);
        const ToolShape shape = u(rng) < 0.6 ? ToolShape::flat : ToolShape::ball;
        const double diameter = 0.6 + u(rng) * 2.4;
        const RoughSettings rs =
            settings(shape, diameter, 0.7 + u(rng) * 1.8, diameter * (0.25 + u(rng) * 0.6), u(rng) * 0.5);
        const RoughOrder order = round % 2 == 0 ? RoughOrder::rows : RoughOrder::nearest;
        const std::string name = "round " + std::to_string(round);
        const Outcome o = rough(s, rs, order, 0.02);
        expect_rules(o, rs, name);
        // Every cut ends at or above the gouge-free tip height of its own position.
        const TipHeight th(s, cutter_form(rs.tool), rs.leave);
        for (const PlanMove& m : o.plan.path.moves)
            if (!m.rapid()) {
                EXPECT_GE(m.z, th.at(m.x, m.y) - 1e-9) << name;
            }
    }
}

}  // namespace
}  // namespace velkaro
