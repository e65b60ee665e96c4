// The device back end libwmf plays a metafile into: the picture being drawn, how libwmf's device
// coordinates map onto its pixels, and the table of drawing functions libwmf calls.
#pragma once

#include <libwmf/api.h>
#include <libwmf/ipa.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/model/bitmap.h"
#include "core/picture/draw.h"
#include "core/picture/wmf_records.h"

namespace velkaro {

/// Where the picture's frame lies in the metafile's coordinates.
struct WmfFrame {
    int columns = 0, rows = 0;  ///< the picture's size, pixels
    bool placeable = false;
    double left = 0, top = 0, width = 0, height = 0;  ///< placeable box, metafile units (signed extents)
    bool window_org = false;                          ///< the records set the window origin
    bool window_ext = false;                          ///< the records set the window extent
    double scan_left = 0, scan_top = 0;               ///< drawn extent's corner when nothing else is known
    double full_columns = 0, full_rows = 0;           ///< the frame's size before scaling down, pixels
};

/// A run of pixels in one row: x_begin <= x < x_end.
struct WmfRun {
    int y, x_begin, x_end;
};

/// libwmf's device data while a metafile plays.
struct WmfDevice {
    Bitmap picture;
    WmfFrame frame;
    std::string error;                             ///< first failure inside a call back
    std::vector<std::unique_ptr<Bitmap>> bitmaps;  ///< decoded bitmaps libwmf still refers to
    bool clipped = false;                          ///< a clip region is in force
    std::vector<WmfRun> outside;                   ///< the pixels outside it
    std::vector<WmfViewportChange> viewports;      ///< the records' viewports, by position in the stream
    std::vector<std::size_t> inverting;            ///< ends of the region records that invert, in order
};

/// Keeps the pixels outside the clip region as they are across one drawing call.
class WmfClipKeeper {
  public:
    /// Saves the pixels outside the clip region (nothing when there is none).
    explicit WmfClipKeeper(WmfDevice& dev);
    /// Puts the saved pixels back.
    void restore();

  private:
    WmfDevice& dev_;
    std::vector<std::uint32_t> saved_;
};

/// One axis of the map from libwmf's device units to pixels, through the metafile's own
/// (integer) logical coordinates.
struct WmfAxis {
    double unit = 1;    ///< device units per logical unit, signed as libwmf applied it
    double window = 0;  ///< libwmf's window origin, logical units
    double origin = 0;  ///< logical coordinate of the frame's left or top edge
    double factor = 1;  ///< pixels per logical unit, signed
    double shift = 0;   ///< the viewport's origin, pixels

    /// The pixel coordinate of a device coordinate.
    double pixel(double device) const;
    /// Pixels per device unit along this axis, signed.
    double per_device() const { return factor / unit; }
};

/// The map in force for `dc` and the record libwmf is playing; false when its window is degenerate
/// and nothing can be drawn.
bool wmf_mapping(wmfAPI* api, const wmfDC* dc, WmfAxis& x, WmfAxis& y);

/// The device data of `api`.
WmfDevice& wmf_device(wmfAPI* api);

/// Runs a call back's body, keeping what it draws inside the clip region when `draws`; a failure is
/// kept in the device and stops playback, since no exception may cross libwmf's C code.
template <class Body>
void wmf_guarded(wmfAPI* api, Body&& body, bool draws = true) {
    WmfDevice& dev = wmf_device(api);
    if (!dev.error.empty()) return;
    try {
        if (!draws || !dev.clipped) {
            body(dev);
            return;
        }
        WmfClipKeeper keeper(dev);
        body(dev);
        keeper.restore();
        return;
    } catch (const std::bad_alloc&) {
        dev.error = "not enough memory to draw the metafile";
    } catch (const std::exception& e) {
        dev.error = e.what();
    }
    api->err = wmf_E_DeviceError;
}

/// Fills libwmf's table of device functions (given to wmf_api_create as the device initialiser).
void wmf_device_functions(wmfAPI* api);

/// Call backs kept in their own files.
void wmf_bmp_read(wmfAPI* api, wmfBMP_Read_t* read);
void wmf_bmp_draw(wmfAPI* api, wmfBMP_Draw_t* draw);
void wmf_bmp_free(wmfAPI* api, wmfBMP* bmp);
void wmf_draw_text(wmfAPI* api, wmfDrawText_t* text);
void wmf_region_clip(wmfAPI* api, wmfPolyRectangle_t* clip);

/// One byte a pixel, 1 inside the region's rectangles (empty when the map is degenerate).
std::vector<std::uint8_t> wmf_region_mask(wmfAPI* api, const wmfPolyRectangle_t* r);

/// Sets the flood fill and region frame call backs.
void wmf_flood_functions(wmfFunctionReference* f);

}  // namespace velkaro
