// Shared pieces of the relief mesh and cloud writers.
#include "core/formats/relief_points.h"

#include <algorithm>
#include <cmath>

#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

// Everything that does not depend on the pixel is worked out here once: the depth level and Z text
// for each brightness index, and the X and X text of each column. Per pixel, only table lookups
// remain.
ReliefPoints::ReliefPoints(Job& job, UiPort& ui)
    : job_(job),
      ui_(ui),
      coords_(job.params),
      deep_(uses_deep_samples(job) ? &job.picture.deep : nullptr),
      levels_(depth_levels(job.params, job.relief.stats, depth_white(job))),
      z_text_(levels_.size()) {
    for (std::size_t j = 0; j < levels_.size(); ++j) z_text_[j] = coords_.format(levels_[j].z);
    // A negative width becomes 0, so the column tables are just empty.
    const int w = std::max(job.picture.obraz.width(), 0);
    column_mm_.resize(static_cast<std::size_t>(w));
    column_text_.resize(column_mm_.size());
    for (int x = 0; x < w; ++x) {
        column_mm_[static_cast<std::size_t>(x)] = pixel_mm(x, job.params.coile);
        column_text_[static_cast<std::size_t>(x)] = coords_.format(column_mm_[static_cast<std::size_t>(x)]);
    }
}

void ReliefPoints::set_row(int y) {
    row_ = y;
    // Picture rows count from the top but Y from the bottom. In a picture 100 rows high, row 0
    // gets pixel_mm(99) and row 99 gets pixel_mm(0).
    row_mm_ = pixel_mm(job_.picture.obraz.height() - 1 - y, job_.params.coile);
    row_text_ = coords_.format(row_mm_);
}

void ReliefPoints::warn(float z) {
    ui_.bl("Z>1000 =" + format_general(z, job_.relief.stats.separator));
}

void write_point_lines(Job& job, UiPort& ui, LineBatch& lines, char sep) {
    const int w = job.picture.obraz.width(), h = job.picture.obraz.height();
    ReliefPoints points(job, ui);
    for (int y = 0; y < h; ++y) {
        // Each line is written straight into the batch's room. The static_assert kTextRoom + 2 <=
        // kLineRoom makes sure the CR LF still fits.
        for (int x = 0; x < w; ++x) lines.end_line(points.put_texts(lines.room(), x, y, sep));
        ui.gauge_pos(y + 1);
        // Checked once per row, after the gauge moves, so a stop is noticed at most one row late
        // and Cancelled leaves through here.
        check_cancel(ui);
    }
}

void measure_brightness_if_needed(Job& job, UiPort& ui) {
    if (job.params.rodz_anal == 1) testjasnosci(job, ui);
}

namespace {

std::string whole_mm(int pixels, double coile) {
    // nearbyint follows the current rounding mode. Under the default mode, 2.5 gives 2 and 3.5
    // gives 4.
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
