// Job parameters, folders and regional settings: the values every command reads.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/machine_profile.h"

namespace velkaro {

/// Shape of the cutter's tip for the gouge-free relief; `none` puts the tip at each pixel's depth.
enum class ToolShape : std::int32_t { none, flat, ball, v };

/// A cutter named by shape and size, as "flat:6", "ball:3" or "v:60:6" give it.
struct CutterChoice {
    ToolShape shape = ToolShape::flat;  ///< flat, ball or v (never none)
    double diameter = 6.0;              ///< mm, above 0
    double angle_deg = 90.0;            ///< included angle of a V cutter, degrees in (0, 180)
    bool operator==(const CutterChoice&) const = default;
};

/// Which way the finishing rows run: along X, along Y, or both one after the other.
enum class FinishPattern : std::int32_t { rows, columns, both };

/// The job parameters with their start-up defaults (millimetres, mm/min, flags as 0/1).
struct JobParams {
    double coile = 0.2;                      ///< millimetres per pixel
    double srfreza = 3.0;                    ///< cutter diameter, mm
    std::int32_t czyuwzgl_frez = 0;          ///< take the cutter diameter into account
    std::int32_t proc_rob_sr_freza = 10;     ///< percent of the diameter per sequence
    std::int32_t rodz_usredn_y = 1;          ///< Z from several rows: 0 highest, 1 average, 2 lowest
    double z_wysnad = 2.0;                   ///< safe height of rapid moves, mm
    double z_mingleb = 0.0;                  ///< Z of white (top surface), mm
    double z_maxgleb = -2.0;                 ///< Z of full depth, mm
    std::int32_t rodz_anal = 0;              ///< analysis mode 0 or 1
    std::int32_t ksztalt_z = 0;              ///< stored and read back only
    std::int32_t predkpracy = 400;           ///< feed (largest feed when it follows depth), mm/min
    std::int32_t predkpracymin = 50;         ///< smallest feed, mm/min
    std::int32_t czyuwzglgl = 0;             ///< the feed follows depth
    bool czy1przebieg = true;                ///< single pass
    double maxgl1przeb = 2.0;                ///< depth of one pass, mm
    std::int32_t czyramka = 0;               ///< cut a frame
    double glebramki = -2.0;                 ///< Z of the frame, mm (not stored)
    double odlramki = 1.0;                   ///< distance of the frame from the picture, mm
    std::int32_t czy_gennrl = 1;             ///< number the G-code lines
    std::int32_t znakpozdzies = 0;           ///< written decimal mark: 0 ".", 1 ","
    bool czykrpocalk = true;                 ///< write a decimal mark after whole numbers
    std::int32_t direction = 2;              ///< 1 "X+", 2 zig-zag
    std::string zd_nad = "M03";              ///< 2.5D code where Z >= 0
    std::string zd_pod = "M05";              ///< 2.5D code where Z < 0
    double skoky = 1.0;                      ///< Y step reported after loading, mm
    char znrozdzhp = ' ';                    ///< point-cloud separator
    std::int32_t jednplt = 1016;             ///< plotter units per inch
    std::string werjez = "en.lng";           ///< language file name
    bool czy_auto_pokaz_3d = true;           ///< show the 3D window after a conversion
    bool czy_pok_post_pracy = false;         ///< paint traced pixels red while tracing
    ToolShape tool_shape = ToolShape::none;  ///< cutter shape the 3D relief keeps clear of the target
    double tool_angle = 90.0;                ///< included angle of the V cutter, degrees, in (0, 180)
    MachineProfile machine;                  ///< the machine, for the machining-time estimate
    double sim_cell = 0;                     ///< simulation cell, mm; 0: the picture's pixel, else 0.1
    double sim_stock_top = 0;                ///< Z of the stock's top before the simulated cuts, mm
    bool sim_auto = false;                   ///< "Auto review 3D" also simulates the carved surface
    // Roughing with a second cutter.
    CutterChoice rough_tool{ToolShape::flat, 6.0, 90.0};  ///< the roughing cutter
    double rough_stepdown = 2.0;                          ///< depth of one layer, mm
    double rough_stepover = 40.0;                         ///< distance between rows: mm, or percent
    bool rough_stepover_percent = true;                   ///< rough_stepover is a percent of the diameter
    double rough_leave = 0.3;                             ///< stock left on the surface, mm
    std::int32_t rough_feed = 1000;                       ///< mm/min
    std::int32_t rough_plunge = 300;                      ///< mm/min
    // Finishing by scallop height.
    bool finish_tool_set = false;                          ///< false: the relief's own cutter
    CutterChoice finish_tool{ToolShape::ball, 3.0, 60.0};  ///< the finishing cutter when set
    double finish_scallop = 0.02;                          ///< scallop height, mm
    double finish_stepover = 0;                            ///< row distance in mm; 0: from the scallop
    FinishPattern finish_pattern = FinishPattern::rows;    ///< rows, columns or both
    bool finish_skip_top = false;                          ///< lift over what only brushes the top
    std::int32_t finish_feed = 0;                          ///< mm/min; 0: predkpracy
    double finish_tolerance = 0;                           ///< mm a merged point may move; 0: off
    std::int32_t depth_bits = 8;  ///< 16: depths from the picture file's 16-bit samples
};

/// The per-kind folders; `katgl` is the program's own folder, without a trailing separator.
struct Folders {
    std::string katgl;
    std::string katdane;
    std::string katimport;
    std::string katjez;
    std::string katxyz;
    std::string katply;
    std::string katstl;
    std::string katplt;
    std::string katcnc;
};

/// The user's regional settings, read from the system once at start.
struct RegionalSettings {
    char decimal_separator = '.';
    std::string short_date_format = "yyyy-MM-dd";  ///< Qt-style pattern
    std::string long_time_format = "HH:mm:ss";     ///< Qt-style pattern
};

}  // namespace velkaro
