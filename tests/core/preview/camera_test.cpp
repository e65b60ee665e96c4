// Camera steps and the status texts of the 3D window.
#include "core/preview/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace velkaro {
namespace {

// wyprostuj_uklad puts the eye at (0.5, 0.5, 0) with the target 2 units behind it on z, sets the
// scale to 0.002 and clears the offset; skos then turns both angles to 45 and leaves eye, target
// and scale as they were, since edit1 only changes its separator.
TEST(Camera, ResetAndFortyFiveTexts) {
    Camera c;
    Geometry g;
    c.kat = {3, 4, 5};
    c.oko = {1, 2, 3};
    g.skalag = 7;
    g.przesun = {1, 1, 1};
    wyprostuj_uklad(c, g);
    // The third argument is the decimal separator; every number in edit1 follows it, so 0.5
    // becomes "0,5" in the second call.
    StatusTexts t = pokaz_ustaw_3d(c, g, '.');
    EXPECT_EQ(t.edit1, "Eye x0.5 y0.5 z0 Targ. x0.5 y0.5 z-2 Scale 0.002");
    EXPECT_EQ(t.edit2, "Angle=0,0");
    EXPECT_EQ(g.przesun, (pktstl{0, 0, 0}));
    skos(c);
    t = pokaz_ustaw_3d(c, g, ',');
    EXPECT_EQ(t.edit2, "Angle=45,45");
    EXPECT_EQ(t.edit1, "Eye x0,5 y0,5 z0 Targ. x0,5 y0,5 z-2 Scale 0,002");
}

// Fit puts every corner of random bounds inside the view (0.5 ± 1 across and up, depth -1..1),
// with the largest extent filling 80 % of the height, the camera reset as "=" does.
TEST(Camera, FitFramesEveryCornerOfTheBounds) {
    // A fixed seed keeps the 500 random boxes the same on every run.
    std::mt19937 random(7);
    // Sizes start at 0, so some boxes are flat along one or more axes and fit must still frame
    // them.
    std::uniform_real_distribution<float> at(-5000, 5000), size(0, 2000);
    for (int run = 0; run < 500; ++run) {
        Camera c;
        c.kat = {10, 20, 30};
        Geometry g;
        g.pmin = {at(random), at(random), at(random)};
        g.pmax = {g.pmin.x + size(random), g.pmin.y + size(random), g.pmin.z + size(random)};
        // The offset the keys set stays, so the model keeps its place against the axes.
        const pktstl przesun{at(random) / 5000, at(random) / 5000, at(random) / 5000};
        g.przesun = przesun;
        // fit_view resets the camera and picks the scale from the bounds, but it leaves przesun
        // unchanged.
        fit_view(c, g);
        EXPECT_EQ(c.kat, (p3d{0, 0, 0}));
        EXPECT_EQ(g.przesun, przesun);
        EXPECT_DOUBLE_EQ(c.okocel.x, c.oko.x);
        EXPECT_DOUBLE_EQ(c.okocel.y, c.oko.y);
        // The target stays straight behind the eye, 2 units down z, exactly as after a reset.
        EXPECT_DOUBLE_EQ(c.okocel.z - c.oko.z, -2);
        double widest = 0;
        for (int corner = 0; corner < 8; ++corner) {
            // Bit 0 of the corner picks x, bit 1 y, bit 2 z; corner 5 (binary 101) is (pmax.x,
            // pmin.y, pmax.z).
            const pktstl p{corner & 1 ? g.pmax.x : g.pmin.x, corner & 2 ? g.pmax.y : g.pmin.y,
                           corner & 4 ? g.pmax.z : g.pmin.z};
            // Where the corner is drawn, seen from the eye.
            const double x = p.x * g.skalag + g.przesun.x - c.oko.x,
                         y = p.y * g.skalag + g.przesun.y - c.oko.y;
            // Each coordinate is placed as the scene draws it: the model point times skalag, plus
            // the offset, relative to the eye.
            const double z = p.z * g.skalag + g.przesun.z - c.oko.z;
            // 0.8 is 80 % of the half height of 1, with 1e-4 of slack for float rounding.
            EXPECT_LE(std::abs(x), 0.8 + 1e-4);
            EXPECT_LE(std::abs(y), 0.8 + 1e-4);
            EXPECT_LE(std::abs(z), 0.8 + 1e-4);
            widest = std::max({widest, std::abs(x), std::abs(y), std::abs(z)});
        }
        // The farthest corner must reach 0.8, so the largest extent is not shrunk below the frame
        // either.
        EXPECT_NEAR(widest, 0.8, 1e-3);
    }
    // Bounds of no point leave the camera as "=" does, and the offset as it was.
    Camera c;
    c.oko = {3, 3, 3};
    Geometry g;
    g.skalag = 5;
    g.przesun = {0.25f, 0, 0};
    // Default bounds hold no point, so the scale falls back to 0.002 and the eye to a default
    // camera's, while the offset 0.25 stays.
    fit_view(c, g);
    EXPECT_EQ(g.skalag, 0.002);
    EXPECT_EQ(g.przesun, (pktstl{0.25f, 0, 0}));
    EXPECT_EQ(c.oko, Camera{}.oko);
}

TEST(Camera, WheelZoomsAndShiftsHeight) {
    struct Case {
        int notches;
        bool shift;
        double scale;
        float z;
        const char* scale_text;
    };
    // Each notch multiplies the scale by 1.1 or divides it by 1.1: 3 notches give 0.002 × 1.331 =
    // 0.002662, shown as "0.0027". With shift the scale stays and z moves by -0.1 a notch, so 2
    // notches give -0.2 and -1 gives +0.1.
    const Case cases[] = {
        {3, false, 0.002 * 1.1 * 1.1 * 1.1, 0, "Scale 0.0027"},
        {-1, false, 0.002 / 1.1, 0, "Scale 0.0018"},
        {2, true, 0.002, -0.2f, "Scale 0.002"},
        {-1, true, 0.002, 0.1f, "Scale 0.002"},
    };
    for (const Case& k : cases) {
        Geometry g;
        Camera c;
        mouse_wheel(g, k.notches, k.shift);
        EXPECT_DOUBLE_EQ(g.skalag, k.scale) << k.notches;
        EXPECT_NEAR(g.przesun.z, k.z, 1e-6) << k.notches;
        // Only the scale part is looked for in edit1, since the eye and target text does not
        // change here.
        EXPECT_NE(pokaz_ustaw_3d(c, g, '.').edit1.find(k.scale_text), std::string::npos) << k.notches;
    }
}

TEST(Camera, DragsByButtonAndShift) {
    struct Case {
        MouseButton button;
        bool shift;
        p3d oko, kat;
        float light_x, light_y, przesun_x, przesun_y;
    };
    // The pointer moves 50 pixels left and 50 up: dx = dy = 50.
    const Case cases[] = {
        {MouseButton::right, false, {0.6, 0.4, 0}, {0, 0, 0}, 0.5f, 0.5f, 0, 0},
        {MouseButton::left, true, {0.5, 0.5, 0}, {0, 0, 0}, 0.4f, 0.6f, 0, 0},
        {MouseButton::left, false, {0.5, 0.5, 0}, {0, 0, 0}, 0.5f, 0.5f, -0.1f, 0.1f},
        {MouseButton::middle, false, {0.5, 0.5, 0}, {25, 25, 0}, 0.5f, 0.5f, 0, 0},
    };
    // The press at (100, 100) and the move to (50, 50) give 50 pixels each way. Right moves the
    // eye by 0.1 (x up, y down), shift+left moves the light by 0.1 the other way, left moves the
    // offset the same way as the light, and middle turns both angles by 25.
    for (const Case& k : cases) {
        Camera c;
        Geometry g;
        // mouse_down records the button and where it was pressed, and mouse_move measures from
        // that point.
        mouse_down(c, k.button, 100, 100);
        EXPECT_TRUE(mouse_move(c, g, k.shift, 50, 50));
        EXPECT_NEAR(c.oko.x, k.oko.x, 1e-12);
        EXPECT_NEAR(c.oko.y, k.oko.y, 1e-12);
        // The target follows the eye across x, so a right drag slides the view instead of turning
        // it.
        EXPECT_NEAR(c.okocel.x - c.oko.x, 0, 1e-12);
        EXPECT_EQ(c.kat, k.kat);
        EXPECT_NEAR(c.LightPosition[0], k.light_x, 1e-6);
        EXPECT_NEAR(c.LightPosition[1], k.light_y, 1e-6);
        EXPECT_NEAR(g.przesun.x, k.przesun_x, 1e-6);
        EXPECT_NEAR(g.przesun.y, k.przesun_y, 1e-6);
    }
}

TEST(Camera, MovesWithoutAHeldButtonChangeNothing) {
    Camera c;
    Geometry g;
    mouse_down(c, MouseButton::middle, 0, 0);
    mouse_up(c);  // a release, or the pointer leaving the panel
    // Once released, a move returns false and leaves the angles at zero, though a middle drag
    // would have turned them.
    EXPECT_FALSE(mouse_move(c, g, false, 40, 40));
    EXPECT_EQ(c.kat, (p3d{0, 0, 0}));
}

// Each swing_step moves kat.x; a change of poprkat marks a turn of direction, and over 400 steps
// at least two turns must happen inside ±30 with 1 degree of slack.
TEST(Camera, SwingRocksBetweenThirtyDegrees) {
    Camera c;
    int turns = 0;
    double previous = c.poprkat;
    for (int i = 0; i < 400; ++i) {
        swing_step(c);
        EXPECT_LE(c.kat.x, 31);
        EXPECT_GE(c.kat.x, -31);
        if (c.poprkat != previous) ++turns;
        previous = c.poprkat;
    }
    EXPECT_GE(turns, 2);
    // The swing moves both angles together, so y always ends equal to x.
    EXPECT_EQ(c.kat.y, c.kat.x);
}

}  // namespace
}  // namespace velkaro
