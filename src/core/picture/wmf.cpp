// convertwmf2bmp: plays a Windows metafile with libwmf into a white picture of the metafile's frame.
#include "core/picture/wmf.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "core/io/late_library.h"
#include "core/picture/picture_limits.h"
#include "core/picture/wmf_device.h"
#include "core/picture/wmf_records.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

/// The functions of libwmf this player calls; its libraries are opened on the first metafile.
struct Wmf {
    decltype(&::wmf_api_create) wmf_api_create;
    decltype(&::wmf_api_destroy) wmf_api_destroy;
    decltype(&::wmf_mem_open) wmf_mem_open;
    decltype(&::wmf_scan) wmf_scan;
    decltype(&::wmf_play) wmf_play;
};

const Wmf& libwmf() {
    static LateLibrary player_library(VELKARO_WMF_SONAME);
    static LateLibrary reader_library(VELKARO_WMFLITE_SONAME);
    static const Wmf functions{VELKARO_LATE_FUNCTION(player_library, wmf_api_create),
                               VELKARO_LATE_FUNCTION(player_library, wmf_api_destroy),
                               VELKARO_LATE_FUNCTION(reader_library, wmf_mem_open),
                               VELKARO_LATE_FUNCTION(reader_library, wmf_scan),
                               VELKARO_LATE_FUNCTION(reader_library, wmf_play)};
    return functions;
}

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

// libwmf's memory, counted: a metafile whose records make libwmf ask for more than the budget
// (say a clip region of many rectangles saved over and over) fails with a clear message instead of
// exhausting the machine. Each block carries its size in front of it.
struct MemoryBudget {
    std::size_t used = 0;
    std::size_t limit = std::size_t{256} << 20;
};
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

void* budget_realloc(void* context, void* mem, std::size_t size) {
    auto& budget = *static_cast<MemoryBudget*>(context);
    char* block = mem != nullptr ? static_cast<char*>(mem) - kBlockHeader : nullptr;
    const std::size_t old = block != nullptr ? *reinterpret_cast<std::size_t*>(block) : 0;
    if (size > old && size - old > budget.limit - budget.used) return nullptr;
    block = static_cast<char*>(std::realloc(block, size + kBlockHeader));
    if (block == nullptr) return nullptr;
    budget.used = budget.used - old + size;
    *reinterpret_cast<std::size_t*>(block) = size;
    return block + kBlockHeader;
}

void* budget_malloc(void* context, std::size_t size) {
    return budget_realloc(context, nullptr, size);
}

void budget_free(void* context, void* mem) {
    if (mem == nullptr) return;
    char* block = static_cast<char*>(mem) - kBlockHeader;
    static_cast<MemoryBudget*>(context)->used -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

// One libwmf instance reading `bytes` from memory, with our device back end, counted memory and
// no console output.
class Player {
  public:
    explicit Player(std::string& bytes) {
        wmfAPI_Options options{};
        options.function = wmf_device_functions;
        options.context = &budget_;
        options.malloc = budget_malloc;
        options.realloc = budget_realloc;
        options.free = budget_free;
        const unsigned long flags =
            WMF_OPT_FUNCTION | WMF_OPT_ALLOC | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (libwmf().wmf_api_create(&api_, flags, &options) != wmf_E_None || api_ == nullptr)
            throw Error("libwmf cannot be started");
        const wmf_error_t err = libwmf().wmf_mem_open(api_, reinterpret_cast<unsigned char*>(bytes.data()),
                                                      static_cast<long>(bytes.size()));
        if (err != wmf_E_None) {
            libwmf().wmf_api_destroy(api_);
            throw Error(describe(err));
        }
    }
    ~Player() { libwmf().wmf_api_destroy(api_); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    wmfAPI* api() { return api_; }
    void check(wmf_error_t err) {
        if (err != wmf_E_None) throw Error(describe(err));
    }

  private:
    MemoryBudget budget_;
    wmfAPI* api_ = nullptr;
};

// The picture's size in pixels: the placeable box at 96 dots per inch, else the window extent the
// records set, else the extent libwmf found drawn; scaled down to kMaxMetafileSide at most.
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
    if (!std::isfinite(w) || !std::isfinite(h)) throw Error("the metafile's frame has no finite size");
    if (!(w >= 1 && h >= 1)) throw Error("the metafile's frame is empty");
    f.full_columns = w;
    f.full_rows = h;
    // A frame longer than kMaxMetafileSide on either side is drawn smaller, in proportion.
    const double scale = std::min({1.0, kMaxMetafileSide / w, kMaxMetafileSide / h});
    f.columns = static_cast<int>(std::max(1.0, std::round(w * scale)));
    f.rows = static_cast<int>(std::max(1.0, std::round(h * scale)));
    return f;
}

}  // namespace

Bitmap convertwmf2bmp(std::string_view bytes, std::string* note) {
    WmfLayout layout = check_wmf_records(bytes);
    WmfDevice dev;  // outlives the player, whose clean-up may still call back
    dev.viewports = std::move(layout.viewports);
    dev.inverting = std::move(layout.inverting);
    Player player(layout.playable);
    player.api()->device_data = &dev;
    wmfD_Rect drawn{};
    player.check(libwmf().wmf_scan(player.api(), 0, &drawn));
    dev.frame = frame_of(layout, drawn);
    if (note && (dev.frame.columns < dev.frame.full_columns || dev.frame.rows < dev.frame.full_rows))
        *note = "Metafile scaled down to " + std::to_string(dev.frame.columns) + " x " +
                std::to_string(dev.frame.rows);
    dev.picture = Bitmap(dev.frame.columns, dev.frame.rows, kWhite);
    const wmf_error_t err = libwmf().wmf_play(player.api(), 0, &drawn);
    if (!dev.error.empty()) throw Error(dev.error);
    player.check(err);
    return std::move(dev.picture);
}

}  // namespace velkaro
