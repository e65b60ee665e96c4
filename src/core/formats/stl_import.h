// STL meshes, binary or text, read into the triangle table; a binary count is checked against
// the file's size first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/toolpath.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// What the header of a binary STL file says.
struct StlInfo {
    std::string naglowek;    ///< the header up to its first zero byte, trimmed, as UTF-8
    std::int32_t ilosc = 0;  ///< the triangle count
};

/// "Nagłówek=<header> Ilość.trójkątów=<count>".
std::string stl_status_text(const StlInfo& info);

/// Replaces `tabltrk` with the facets of the STL `bytes` and widens the bounds over every corner:
/// a binary STL's corners and normal bit for bit; a text STL (begins with "solid" and is no
/// binary file of its size) read like its binary twin, its name standing for the header. Then
/// shows the header text on the status line and "Import STL zakończony, a=bliżej, z=dalej".
/// Throws Error, leaving the table, the bounds and the status line as they were, for a binary
/// file shorter than its header or than its count says, or a malformed text STL.
StlInfo wczytaj_stl(std::string_view bytes, Geometry& g, UiPort& ui);

}  // namespace velkaro
