// Camera steps and status texts of the 3D window.
#include "core/preview/camera.h"

#include <algorithm>

#include "core/text/number_format.h"

namespace velkaro {

void mouse_down(Camera& c, MouseButton button, int x, int y) {
    // stanwcisn gates mouse_move, and ostx/osty become the reference point for the first move's
    // deltas.
    c.stanwcisn = true;
    c.ktklm = button;
    c.ostx = x;
    c.osty = y;
}

bool mouse_move(Camera& c, Geometry& g, bool shift, int x, int y) {
    if (!c.stanwcisn) return false;
    // dx and dy are the pixels moved since the last event, positive when the pointer went left or
    // up; s turns them into view units.
    const double dx = c.ostx - x, dy = c.osty - y, s = c.czulosc_myszy;
    switch (c.ktklm) {
        // Eye and target move by the same amount, so panning keeps the viewing direction.
        case MouseButton::right:
            c.oko.x += dx * s;
            c.okocel.x += dx * s;
            c.oko.y -= dy * s;
            c.okocel.y -= dy * s;
            break;
        case MouseButton::left:
            if (shift) {
                // Same signs as the model move below, so the light and the model follow the
                // pointer the same way.
                c.LightPosition[0] = static_cast<float>(c.LightPosition[0] - dx * s);
                c.LightPosition[1] = static_cast<float>(c.LightPosition[1] + dy * s);
            } else {
                g.przesun.x = static_cast<float>(g.przesun.x - dx * s);
                g.przesun.y = static_cast<float>(g.przesun.y + dy * s);
            }
            break;
        case MouseButton::middle:
            // Half a degree per pixel: vertical motion turns about X, horizontal about Y.
            c.kat.x += dy / 2;
            c.kat.y += dx / 2;
            break;
    }
    // Stored so the next move's deltas count from here, not from the press.
    c.ostx = x;
    c.osty = y;
    return true;
}

void mouse_up(Camera& c) {
    c.stanwcisn = false;
}

void mouse_wheel(Geometry& g, int notches, bool shift) {
    // Each notch multiplies or divides the scale by 1.1, so one notch up and one down cancel; with
    // Shift, Z moves 0.1 per notch, lowered for notches up.
    for (; notches > 0; --notches) {
        if (shift)
            g.przesun.z = static_cast<float>(g.przesun.z - 0.1);
        else
            g.skalag = g.skalag * 1.1;
    }
    for (; notches < 0; ++notches) {
        if (shift)
            g.przesun.z = static_cast<float>(g.przesun.z + 0.1);
        else
            g.skalag = g.skalag / 1.1;
    }
}

void wyprostuj_uklad(Camera& c, Geometry& g) {
    c.kat = {0, 0, 0};
    c.oko = {0.5, 0.5, 0};
    c.okocel = {0.5, 0.5, -2};
    c.LightPosition[0] = 0.5f;
    c.LightPosition[1] = 0.5f;
    c.LightPosition[2] = -1;
    c.LightPosition[3] = 1;
    g.skalag = 0.002;
    g.przesun = {0, 0, 0};
}

void fit_view(Camera& c, Geometry& g) {
    // The axes are drawn without the offset, so the offset stays as the keys set it and the
    // camera moves instead: the model keeps its place against its axes.
    const pktstl przesun = g.przesun;
    // The reset also zeroes przesun, so the saved offset is put back right after it.
    wyprostuj_uklad(c, g);
    g.przesun = przesun;
    const double dx = static_cast<double>(g.pmax.x) - g.pmin.x;
    const double dy = static_cast<double>(g.pmax.y) - g.pmin.y;
    const double dz = static_cast<double>(g.pmax.z) - g.pmin.z;
    // Written as a negated test so that NaN extents also return, leaving the camera as the reset
    // set it.
    if (!(dx >= 0 && dy >= 0 && dz >= 0)) return;
    // The view shows two units from bottom to top around the eye, and depths -1..1 from it.
    const double extent = std::max({dx, dy, dz});
    // Example: an extent of 400 gives a scale of 0.004, so the largest side spans 1.6 of the
    // view's 2 units.
    if (extent > 0) g.skalag = 1.6 / extent;
    const auto centre = [&](float lo, float hi, float offset) {
        return (static_cast<double>(lo) + hi) / 2 * g.skalag + offset;
    };
    const p3d middle{centre(g.pmin.x, g.pmax.x, przesun.x), centre(g.pmin.y, g.pmax.y, przesun.y),
                     centre(g.pmin.z, g.pmax.z, przesun.z)};
    // The eye-to-target depth from the reset (-2) is kept, so only the look-at point moves.
    const double depth = c.okocel.z - c.oko.z;
    c.oko = middle;
    c.okocel = {middle.x, middle.y, middle.z + depth};
}

void skos(Camera& c) {
    c.kat = {45, 45, 45};
}

void swing_step(Camera& c) {
    c.kat.x += c.poprkat;
    c.kat.y += c.poprkat;
    c.kat.z += c.poprkat;
    // Only the X angle decides when the step turns; Y and Z take the same step.
    if (c.kat.x > 30) c.poprkat = -0.5;
    if (c.kat.x < -30) c.poprkat = 0.5;
}

StatusTexts pokaz_ustaw_3d(const Camera& c, const Geometry& g, char separator) {
    const auto f = [separator](double v) { return format_general(v, separator); };
    StatusTexts t;
    t.edit1 = "Eye x" + f(zaokr(c.oko.x, 4)) + " y" + f(c.oko.y) + " z" + f(c.oko.z) + " Targ. x" +
              f(c.okocel.x) + " y" + f(c.okocel.y) + " z" + f(c.okocel.z) + " Scale " + f(zaokr(g.skalag, 4));
    t.edit2 = "Angle=" + f(c.kat.x) + "," + f(c.kat.y);
    return t;
}

}  // namespace velkaro
