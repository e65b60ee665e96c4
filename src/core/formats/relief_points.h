// What the point-cloud, PLY and STL writers share: the relief point of a pixel, the brightness
// range measured first under analysis mode 1, and the status text.
#pragma once

#include <string>

#include "core/job.h"
#include "core/relief/brightness.h"
#include "core/ui_port.h"

namespace velkaro {

/// The relief point of pixel (x, y) of the working picture: genruchnpk of its brightness.
inline blxyz relief_point(Job& job, UiPort& ui, int x, int y) {
    return genruchnpk(oddjasn(job.picture.obraz.pixel(x, y)), x, y, job.params.coile, job.params,
                      job.relief.stats, ui);
}

/// Measures the picture's brightness range (testjasnosci) when `rodz_anal` is 1.
void measure_brightness_if_needed(Job& job, UiPort& ui);

/// txt_generating " " txt_chmurap ": " naplbmp " x=" W*coile "mm, y=" H*coile "mm", the sizes
/// rounded half to even.
std::string relief_status_text(const Job& job);

/// Error "No picture is loaded" unless the working picture has at least one pixel.
void require_picture(const Job& job);

}  // namespace velkaro
