// The toolpath table and the other geometry tables with their bounds, view scale and offset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/model/move_stream.h"
#include "core/model/records.h"

namespace velkaro {

/// The last carved-surface simulation (core/sim/carved_layer.h); only the simulation layer makes
/// one, so the model holds it by pointer without knowing its parts.
struct CarvedLayer;

/// The 3D window's range slider and its "CNC" layer box, kept as data.
struct TrackbarState {
    int min = 0;
    int max = 0;
    int position = 0;
    int sel_start = 0;
    int sel_end = 0;
    bool cnc_layer = false;
};

/// One counter per geometry table, raised by every command that changes the table; the 3D
/// window's caches compare them instead of the tables.
struct TableRevisions {
    std::uint64_t tabl_cnc = 0;
    std::uint64_t tabl_plt3d = 0;
    std::uint64_t tabltrk = 0;
    std::uint64_t tabl_punktow = 0;  ///< the per-pixel table the picture layers draw
    std::uint64_t carved = 0;        ///< the carved surface of the last simulation

    bool operator==(const TableRevisions&) const = default;
};

/// Everything the 3D window draws and the commands build: tables, bounds, scale, offset.
struct Geometry {
    Ttabl_cnc tabl_cnc;                    ///< the toolpath, in machine order
    MachineProgram program;                ///< the machine's program behind tabl_cnc, when known
    Ttabl_cnc tabl_cnc_tmp;                ///< scratch list of contour tracing
    ttabl_plt3d tabl_plt3d;                ///< imported 3D points
    Ttabl_trk tabltrk;                     ///< imported triangles
    pkt_cnc pcg{{0, 0, 0}, kTypFeed, 10};  ///< current point that producers fill, then append
    pktstl pmin{100000, 100000, 100000};
    pktstl pmax{-100000, -100000, -100000};
    double skalag = 0.002;    ///< view units per model millimetre
    pktstl przesun;           ///< view offset, view units
    std::uint8_t ilm_pp = 4;  ///< decimals kept when plotter coordinates are read
    TrackbarState trackbar;
    bool p3d_layer = false;  ///< the 3D window's "P3D" box (picture points)
    TableRevisions rev;
    /// rev.tabl_cnc as the last relief conversion left it: while the two agree, the toolpath is
    /// that conversion's and the working picture's relief surface is its target.
    std::uint64_t relief_toolpath_rev = ~0ull;
    std::shared_ptr<const CarvedLayer> carved;  ///< the last simulation, none before the first
    std::uint64_t scale_count = 0;  ///< raised by wylicz_skale: the 3D window shows the bounds again
};

}  // namespace velkaro
