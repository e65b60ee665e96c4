// Tile relief: four polylines one pixel wide, the later one winning where they cross.
#include "core/picture/tile.h"

#include "core/picture/draw.h"

namespace velkaro {

void zamien_w_kafelek(Job& job, int jak) {
    if (jak != 0 && jak != 1) return;
    Bitmap& picture = job.picture.obraz;
    const int w = picture.width(), h = picture.height();
    const int a = w - 1, b = h - 1;
    const std::uint32_t top_left = jak == 0 ? kTileLight : kTileDark;
    const std::uint32_t bottom_right = jak == 0 ? kTileDark : kTileLight;
    polyline(picture, {{a, 0}, {0, 0}, {0, b}}, top_left);
    polyline(picture, {{w - 2, 1}, {1, 1}, {1, h - 2}}, top_left);
    polyline(picture, {{a, 0}, {a, b}, {0, b}}, bottom_right);
    polyline(picture, {{w - 2, 1}, {w - 2, h - 2}, {1, h - 2}}, bottom_right);
    // The tile's lines have no 16-bit meaning; the callers say the samples went.
    job.picture.deep = DeepSamples{};
}

}  // namespace velkaro
