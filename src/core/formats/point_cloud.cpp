// Point-cloud writer.
#include "core/formats/point_cloud.h"

#include "core/formats/relief_points.h"

namespace velkaro {

bool exportdochmpkt(Job& job, UiPort& ui, const std::filesystem::path& napliku, char znakrozdz) {
    OutputFile out(napliku);
    const int w = job.picture.obraz.width(), h = job.picture.obraz.height();
    measure_brightness_if_needed(job, ui);
    ui.kom(relief_status_text(job));
    ui.gauge_max(h - 1);
    ui.gauge_pos(0);
    LineBatch lines(out);
    ReliefPoints points(job, ui);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) lines.end_line(points.put_texts(lines.room(), x, y, znakrozdz));
        ui.gauge_pos(y + 1);
        if (ui.process_events()) return false;
    }
    lines.flush();
    out.commit();
    ui.kom(job.texts.txt_zapiswplk + " " + napliku.string());
    ui.beep();
    return true;
}

}  // namespace velkaro
