// The negative and grey of the 16-bit samples, and dropping them.
#include "core/picture/deep_edits.h"

namespace velkaro {

void negate_deep(Job& job) {
    DeepSamples& d = job.picture.deep;
    for (int y = 0; y < d.height(); ++y) {
        std::uint16_t* row = d.row(y);
        const std::size_t n = static_cast<std::size_t>(d.width()) * d.channels();
        // Each row holds width × channels samples, so grey and colour samples alike are inverted;
        // for example 1000 becomes 64535.
        for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint16_t>(65535 - row[i]);
    }
}

void grey_deep(Job& job) {
    const DeepSamples& d = job.picture.deep;
    // Only three-channel samples are turned grey; any other channel count leaves the samples as
    // they are.
    if (d.channels() != 3) return;
    DeepSamples grey(d.width(), d.height(), 1);
    for (int y = 0; y < d.height(); ++y)
        for (int x = 0; x < d.width(); ++x) grey.row(y)[x] = static_cast<std::uint16_t>(d.brightness(x, y));
    job.picture.deep = std::move(grey);
}

void drop_deep(Job& job, UiPort& ui) {
    // Returning here keeps the status line silent when there were no samples to drop.
    if (job.picture.deep.empty()) return;
    job.picture.deep = DeepSamples{};
    ui.kom(kDeepDropped);
}

}  // namespace velkaro
