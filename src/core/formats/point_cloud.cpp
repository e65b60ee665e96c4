// Point-cloud writer.
#include "core/formats/point_cloud.h"

#include "core/formats/relief_points.h"

namespace velkaro {

void exportdochmpkt(Job& job, UiPort& ui, const std::filesystem::path& napliku, char znakrozdz) {
    OutputFile out(napliku, Writing::background);
    const int h = job.picture.obraz.height();
    // The brightness range must be measured before the status text and the points, since
    // ReliefPoints builds its depth levels from job.relief.stats.
    measure_brightness_if_needed(job, ui);
    ui.kom(relief_status_text(job));
    ui.gauge_max(h - 1);
    ui.gauge_pos(0);
    LineBatch lines(out);
    write_point_lines(job, ui, lines, znakrozdz);
    // The last batch, smaller than a full piece, is still in the buffer and must reach the file
    // before commit.
    lines.flush();
    out.commit();
    ui.kom(job.texts.txt_zapiswplk + " " + napliku.string());
    ui.beep();
}

}  // namespace velkaro
