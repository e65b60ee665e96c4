// The 3D window's camera, model rotation and light, and how the mouse, wheel and buttons change
// them; no drawing here, so every step and text can be checked without OpenGL.
#pragma once

#include <string>

#include "core/model/toolpath.h"

namespace velkaro {

/// A point of the camera in view units or an angle triple in degrees (8-byte floats).
struct p3d {
    double x = 0, y = 0, z = 0;
    bool operator==(const p3d&) const = default;
};

/// The mouse button a drag was started with.
enum class MouseButton { left, right, middle };

/// The camera values every frame reads, with their start values.
struct Camera {
    p3d kat;                                       ///< model rotation about X, Y, Z, degrees
    p3d oko{0.5, 0.5, 0};                          ///< eye
    p3d okocel{0.5, 0.5, -2};                      ///< target
    double poprkat = 0.5;                          ///< swing step, degrees per frame
    double czulosc_myszy = 0.002;                  ///< view units per pixel of pointer movement
    float LightPosition[4] = {0.5f, 0.5f, -1, 1};  ///< light 0 and its marker, homogeneous
    bool stanwcisn = false;                        ///< a button is held over the panel
    MouseButton ktklm = MouseButton::left;         ///< the button pressed last
    int ostx = 0, osty = 0;                        ///< pointer at the last event, panel pixels
};

/// The two status fields of the 3D window.
struct StatusTexts {
    std::string edit1;
    std::string edit2;
};

/// A press on the panel: the drag starts at (x, y) with `button`.
void mouse_down(Camera& c, MouseButton button, int x, int y);

/// Pointer moved to (x, y): pans, moves the light (left + Shift), moves the model (left) or
/// rotates (middle) by the pixels since the last event. False when no drag is going on.
bool mouse_move(Camera& c, Geometry& g, bool shift, int x, int y);

/// A release or the pointer leaving the panel ends the drag.
void mouse_up(Camera& c);

/// `notches` wheel steps (positive up): zoom by 1.1 per notch, or with Shift shift Z by -0.1
/// per notch up. Unbounded.
void mouse_wheel(Geometry& g, int notches, bool shift);

/// "=": camera, rotation, light, scale 0.002 and offset 0 back to their start values.
void wyprostuj_uklad(Camera& c, Geometry& g);

/// "Fit": rotation and light as after "=", the scale that puts the bounds' box into the middle
/// 80 % of the view's height (and depth), and the eye and target moved to look at the box's
/// centre; the offset przesun stays as it was. Bounds that hold no point (minimum above maximum)
/// leave the camera as "=" does, with the offset kept.
void fit_view(Camera& c, Geometry& g);

/// "45": the rotation becomes (45, 45, 45).
void skos(Camera& c);

/// One frame's automatic swing: every angle grows by poprkat, which turns at ±30° about X.
void swing_step(Camera& c);

/// "Eye x.. y.. z.. Targ. x.. y.. z.. Scale .." and "Angle=x,y" with `separator`.
StatusTexts pokaz_ustaw_3d(const Camera& c, const Geometry& g, char separator);

}  // namespace velkaro
