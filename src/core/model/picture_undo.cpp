// Undo steps with a limit on their number and on the pixels they hold together.
#include "core/model/picture_undo.h"

#include <algorithm>

namespace velkaro {

namespace {

std::size_t pixels_of(const Bitmap& b) {
    return static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height());
}

}  // namespace

void PictureUndo::before_edit(const Bitmap& obraz, std::int32_t maxx, std::int32_t maxy, bool refills_table) {
    // An empty picture records no step, so undo cannot bring it back.
    if (obraz.empty()) return;
    Step step;
    step.whole = true;
    step.pixels = obraz;
    step.maxx = maxx;
    step.maxy = maxy;
    step.refills_table = refills_table;
    push(std::move(step), pixels_of(obraz));
}

void PictureUndo::before_stroke(const Bitmap& obraz, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, obraz.width() - 1);
    y1 = std::min(y1, obraz.height() - 1);
    // The corners are inclusive and are first clipped to the picture; a rectangle wholly outside
    // it records nothing.
    if (x0 > x1 || y0 > y1) return;
    Step step;
    step.x = x0;
    step.y = y0;
    step.pixels = Bitmap(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) step.pixels.set_pixel(x - x0, y - y0, obraz.pixel(x, y));
    // The pixel budget is counted against the whole picture's size, not the saved rectangle's.
    push(std::move(step), pixels_of(obraz));
}

void PictureUndo::drop_last() {
    if (!steps_.empty()) steps_.pop_back();
}

PictureUndo::Restored PictureUndo::undo(Bitmap& obraz, std::int32_t& maxx, std::int32_t& maxy) {
    // With nothing to undo, the default Restored is returned and the picture is left untouched.
    if (steps_.empty()) return {};
    Step step = std::move(steps_.back());
    steps_.pop_back();
    if (step.whole) {
        obraz = std::move(step.pixels);
        maxx = step.maxx;
        maxy = step.maxy;
    } else {
        // A stroke step writes its saved rectangle back at its corner and leaves the rest of the
        // picture as it is.
        for (int y = 0; y < step.pixels.height(); ++y)
            for (int x = 0; x < step.pixels.width(); ++x)
                obraz.set_pixel(step.x + x, step.y + y, step.pixels.pixel(x, y));
    }
    return {true, step.refills_table};
}

void PictureUndo::push(Step step, std::size_t picture_pixels) {
    steps_.push_back(std::move(step));
    const std::size_t budget = kBudzetCofania * picture_pixels;
    std::size_t held = 0;
    for (const Step& s : steps_) held += pixels_of(s.pixels);
    // The oldest steps go first, until both the step limit and the pixel budget hold. The newest
    // step is always kept, even when it alone exceeds the budget.
    while (steps_.size() > kKrokiCofania || (held > budget && steps_.size() > 1)) {
        held -= pixels_of(steps_.front().pixels);
        steps_.pop_front();
    }
}

}  // namespace velkaro
