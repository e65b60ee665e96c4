// Plain records shared by every subsystem: points, toolpath points, pixels and STL facets.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace velkaro {

static_assert(std::numeric_limits<long double>::digits == 64, "extended precision needs x87 long double");

/// A machine position in millimetres (4-byte floats).
struct blxyz {
    float x = 0, y = 0, z = 0;
    bool operator==(const blxyz&) const = default;
};

/// A point of the bounds, the view offset, the 3D point table and the meshes (4-byte floats).
struct pktstl {
    float x = 0, y = 0, z = 0;
    bool operator==(const pktstl&) const = default;
};

/// The move kinds a toolpath point's `typ` byte names. Other values are stored and kept as they
/// are: the view draws no segment into such a point and the writers give it no motion word.
inline constexpr std::uint8_t kTypUnmarked = 0;  ///< written as "G01"; drawn in the colour before it
inline constexpr std::uint8_t kTypRapid = 1;     ///< "G00" or pen up; drawn blue
inline constexpr std::uint8_t kTypFeed = 2;      ///< "G01" or pen down; drawn red
inline constexpr std::uint8_t kTypJump = 3;      ///< "G00" or pen up; not drawn

/// One toolpath point: position, move kind (`kTyp...`) and feed in mm/min.
struct pkt_cnc {
    blxyz p1;
    std::uint8_t typ = 0;
    std::int32_t f = 0;
    bool operator==(const pkt_cnc&) const = default;
};

/// A pixel position with a state byte.
struct piksel {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t stan = 0;
    bool operator==(const piksel&) const = default;
};

#pragma pack(push, 1)
/// One binary STL facet exactly as stored in the file: normal, three corners, attribute word.
struct vertstl {
    pktstl n;
    pktstl v1, v2, v3;
    std::int16_t ui = 0;
};
#pragma pack(pop)
static_assert(sizeof(vertstl) == 50, "an STL facet is 50 bytes");

/// An in-memory triangle: three corners and the facet normal.
struct vertstlv {
    pktstl v1, v2, v3, vn;
};

/// One cell of the per-pixel table.
struct pktobr {
    std::int32_t kolor = 0;      ///< 0x00BBGGRR
    std::int32_t jasnosc = 0;    ///< 0 (black) .. 255 (white)
    double glebokosc = 0;        ///< depth Z in millimetres
    std::int32_t kolejnosc = 0;  ///< contour-tracing order, -1 after a fill
    std::uint8_t stan = 0;       ///< black-area clearing mark
};

using Ttabl_cnc = std::vector<pkt_cnc>;
using ttabl_plt3d = std::vector<pktstl>;
using Ttabl_trk = std::vector<vertstlv>;

}  // namespace velkaro
