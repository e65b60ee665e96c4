// Shared pieces of the relief mesh and cloud writers.
#include "core/formats/relief_points.h"

#include <cmath>

#include "core/error.h"
#include "core/relief/number_format.h"

namespace velkaro {

void measure_brightness_if_needed(Job& job, UiPort& ui) {
    if (job.params.rodz_anal == 1) testjasnosci(job, ui);
}

namespace {

std::string whole_mm(int pixels, double coile) {
    return format_general(static_cast<double>(std::nearbyint(static_cast<long double>(pixels) * coile)), '.');
}

}  // namespace

std::string relief_status_text(const Job& job) {
    const Bitmap& b = job.picture.obraz;
    return job.texts.txt_generating + " " + job.texts.txt_chmurap + ": " + job.picture.naplbmp +
           " x=" + whole_mm(b.width(), job.params.coile) + "mm, y=" + whole_mm(b.height(), job.params.coile) +
           "mm";
}

void require_picture(const Job& job) {
    if (job.picture.obraz.empty()) throw Error("No picture is loaded");
}

}  // namespace velkaro
