// Camera steps and the status texts of the 3D window.
#include "core/preview/camera.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(Camera, ResetAndFortyFiveTexts) {
    Camera c;
    Geometry g;
    c.kat = {3, 4, 5};
    c.oko = {1, 2, 3};
    g.skalag = 7;
    g.przesun = {1, 1, 1};
    wyprostuj_uklad(c, g);
    StatusTexts t = pokaz_ustaw_3d(c, g, '.');
    EXPECT_EQ(t.edit1, "Eye x0.5 y0.5 z0 Targ. x0.5 y0.5 z-2 Scale 0.002");
    EXPECT_EQ(t.edit2, "Angle=0,0");
    EXPECT_EQ(g.przesun, (pktstl{0, 0, 0}));
    skos(c);
    t = pokaz_ustaw_3d(c, g, ',');
    EXPECT_EQ(t.edit2, "Angle=45,45");
    EXPECT_EQ(t.edit1, "Eye x0,5 y0,5 z0 Targ. x0,5 y0,5 z-2 Scale 0,002");
}

TEST(Camera, WheelZoomsAndShiftsHeight) {
    struct Case {
        int notches;
        bool shift;
        double scale;
        float z;
        const char* scale_text;
    };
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
    for (const Case& k : cases) {
        Camera c;
        Geometry g;
        mouse_down(c, k.button, 100, 100);
        EXPECT_TRUE(mouse_move(c, g, k.shift, 50, 50));
        EXPECT_NEAR(c.oko.x, k.oko.x, 1e-12);
        EXPECT_NEAR(c.oko.y, k.oko.y, 1e-12);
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
    EXPECT_FALSE(mouse_move(c, g, false, 40, 40));
    EXPECT_EQ(c.kat, (p3d{0, 0, 0}));
}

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
    EXPECT_EQ(c.kat.y, c.kat.x);
}

}  // namespace
}  // namespace velkaro
