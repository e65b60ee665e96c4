// The Job: everything the main window owns, as plain data grouped by owner.
#pragma once

#include <string>
#include <vector>

#include "core/picture/bitmap.h"
#include "core/preview/toolpath.h"
#include "core/relief/pixel_table.h"
#include "core/relief/relief_state.h"
#include "core/settings/params.h"
#include "core/settings/texts.h"

namespace velkaro {

inline constexpr const char* kVersja = "20141216";

/// The working picture and what is known about it.
struct PictureState {
    Bitmap obraz;                 ///< the working picture
    std::int32_t maxx = 0;        ///< width as loaded, pixels
    std::int32_t maxy = 0;        ///< height as loaded, pixels
    std::string naplbmp;          ///< path of the loaded picture
    std::uint32_t wybrkolor = 0;  ///< selected colour 0x00BBGGRR
    std::int32_t wybrjasn = 0;    ///< its brightness
    std::int32_t fpkm = 2;        ///< left click: 0 rub out, 1 draw, 2 read colour
    std::int32_t maxxscrl = 673;
    std::int32_t maxyscrl = 390;
    std::int32_t ycoile = 0;       ///< Y step in pixels, trunc(skoky / coile), set at load
    std::string caption;           ///< main window caption naming the loaded picture
    std::int32_t view_width = 0;   ///< picture control's displayed width (1:1 after a load)
    std::int32_t view_height = 0;  ///< picture control's displayed height
};

/// The relief's per-pixel table, statistics and output line counter.
struct ReliefState {
    PixelTable tabl_punktow;
    BrightnessStats stats;
    std::int32_t aktl = 0;  ///< running G-code line number
    // Walk state of the relief generators: the point handled last and the feed written last.
    double ostx = 0, osty = 0, ostz = 0;  ///< X, Y, Z of the point handled last, mm
    double oststx1 = -1;                  ///< X where the current run of equal depth ends, mm
    std::int32_t ost_f = 0;               ///< feed word written last, mm/min
};

struct Job {
    std::string versja = kVersja;
    JobParams params;
    Folders folders;
    RegionalSettings regional;
    PictureState picture;
    ReliefState relief;
    Geometry geometry;
    LanguageTexts texts;
    std::vector<std::string> start_codes;
    std::vector<std::string> stop_codes;
};

}  // namespace velkaro
