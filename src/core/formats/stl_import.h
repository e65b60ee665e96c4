// Binary STL meshes read into the triangle table, checked against the file's size first.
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

/// Replaces `tabltrk` with the facets of the binary STL `bytes` (corners and normal bit for bit)
/// and widens the bounds over every corner; shows the header text on the status line, then
/// "Import STL zakończony, a=bliżej, z=dalej". Throws Error, leaving the table and the bounds as
/// they were, for a file shorter than its header, an ASCII STL, or a count the file cannot hold.
StlInfo wczytaj_stl(std::string_view bytes, Geometry& g, UiPort& ui);

}  // namespace velkaro
