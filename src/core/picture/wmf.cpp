// convertwmf2bmp: plays a Windows metafile with libwmf into a white picture of the metafile's frame.
#include "core/picture/wmf.h"

#include <cmath>
#include <string>

#include "core/error.h"
#include "core/picture/picture_limits.h"
#include "core/picture/wmf_device.h"
#include "core/picture/wmf_records.h"

namespace velkaro {
namespace {

std::string describe(wmf_error_t err) {
    switch (err) {
        case wmf_E_InsMem:
            return "not enough memory to play the metafile";
        case wmf_E_EOF:
            return "the metafile is cut short";
        case wmf_E_BadFormat:
            return "the metafile is damaged: libwmf cannot follow its records";
        default:
            return "libwmf cannot play the metafile (error " + std::to_string(static_cast<int>(err)) + ")";
    }
}

// One libwmf instance reading `bytes` from memory, with our device back end and no console output.
class Player {
  public:
    explicit Player(std::string& bytes) {
        wmfAPI_Options options{};
        options.function = wmf_device_functions;
        const unsigned long flags =
            WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&api_, flags, &options) != wmf_E_None || api_ == nullptr)
            throw Error("libwmf cannot be started");
        check(wmf_mem_open(api_, reinterpret_cast<unsigned char*>(bytes.data()),
                           static_cast<long>(bytes.size())));
    }
    ~Player() {
        if (api_ != nullptr) wmf_api_destroy(api_);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    wmfAPI* api() { return api_; }
    void check(wmf_error_t err) {
        if (err != wmf_E_None) throw Error(describe(err));
    }

  private:
    wmfAPI* api_ = nullptr;
};

// The picture's size in pixels: the placeable box at 96 dots per inch, else the window extent the
// records set, else the extent libwmf found drawn.
WmfFrame frame_of(const WmfLayout& layout, const wmfD_Rect& drawn) {
    WmfFrame f;
    f.placeable = layout.placeable;
    f.left = layout.left;
    f.top = layout.top;
    f.width = layout.right - layout.left;
    f.height = layout.bottom - layout.top;
    f.window_org = layout.sets_window_org;
    f.window_ext = layout.sets_window_ext;
    f.scan_left = std::floor(drawn.TL.x);
    f.scan_top = std::floor(drawn.TL.y);
    double w = 0, h = 0;
    if (layout.placeable) {
        w = std::abs(f.width) * 96.0 / layout.units_per_inch;
        h = std::abs(f.height) * 96.0 / layout.units_per_inch;
    } else if (layout.sets_window_ext) {
        w = std::abs(layout.window_width);
        h = std::abs(layout.window_height);
    } else {
        w = std::ceil(drawn.BR.x) - f.scan_left;
        h = std::ceil(drawn.BR.y) - f.scan_top;
    }
    w = std::round(w), h = std::round(h);
    if (!(w >= 1 && h >= 1)) throw Error("the metafile's frame is empty");
    if (w > kMaxPictureSide || h > kMaxPictureSide)
        throw Error("the metafile's frame would be " + std::to_string(static_cast<long long>(w)) + " x " +
                    std::to_string(static_cast<long long>(h)) + " pixels; at most " +
                    std::to_string(kMaxPictureSide) + " pixels a side can be loaded");
    check_picture_size(static_cast<std::int64_t>(w), static_cast<std::int64_t>(h));
    f.columns = static_cast<int>(w);
    f.rows = static_cast<int>(h);
    return f;
}

}  // namespace

Bitmap convertwmf2bmp(std::string_view bytes) {
    WmfLayout layout = check_wmf_records(bytes);
    WmfDevice dev;  // outlives the player, whose clean-up may still call back
    Player player(layout.playable);
    player.api()->device_data = &dev;
    wmfD_Rect drawn{};
    player.check(wmf_scan(player.api(), 0, &drawn));
    dev.frame = frame_of(layout, drawn);
    dev.picture = Bitmap(dev.frame.columns, dev.frame.rows, kWhite);
    const wmf_error_t err = wmf_play(player.api(), 0, &drawn);
    if (!dev.error.empty()) throw Error(dev.error);
    player.check(err);
    return std::move(dev.picture);
}

}  // namespace velkaro
