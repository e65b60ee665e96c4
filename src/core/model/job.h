// The Job: everything the main window owns, as plain data grouped by owner.
#pragma once

#include <string>
#include <vector>

#include "core/model/bitmap.h"
#include "core/model/deep_samples.h"
#include "core/model/params.h"
#include "core/model/picture_undo.h"
#include "core/model/pixel_table.h"
#include "core/model/relief_state.h"
#include "core/model/texts.h"
#include "core/model/toolpath.h"

namespace velkaro {

/// The program's version, stamped into every output and the settings file; CMake's project
/// version is its one source.
inline constexpr const char* kVersja = VELKARO_VERSION;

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
    PictureUndo undo;              ///< edits and strokes the user can take back
    DeepSamples deep;              ///< the file's 16-bit samples, while the edits keep them exact
    bool deep_offered = false;     ///< the status line said once that 16-bit depth is available
};

/// The relief's per-pixel table, statistics and output line counter.
struct ReliefState {
    PixelTable tabl_punktow;
    BrightnessStats stats;
    std::int32_t aktl = 0;  ///< running G-code line number
    WalkState walk;         ///< where the relief generators' walk stands
    /// When false, loading a picture and the brightness test leave tabl_punktow empty and work
    /// out only the statistics (and the test its brightness plane), which is all the relief
    /// generators read: the command line's relief commands save the table's memory and time.
    bool keep_pixel_table = true;
    /// When false the relief generators write their file only and append nothing to tabl_cnc:
    /// the command line, which has no view to show the table in, saves its memory and time.
    bool keep_toolpath = true;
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
    std::string ply_source;  ///< name of the file last chosen in an import dialog; the PLY header names it
};

}  // namespace velkaro
