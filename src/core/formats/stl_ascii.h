// Text (ASCII) STL meshes: "solid", facets of a normal and three vertices, "endsolid".
#pragma once

#include <string>
#include <string_view>

#include "core/model/records.h"

namespace velkaro {

/// What a text STL holds: the name after its first "solid" and its facets in file order.
struct AsciiStl {
    std::string nazwa;   ///< the rest of the first line, as it stands
    Ttabl_trk trojkaty;  ///< corners and normal as written, rounded once to 4-byte floats
};

/// True when `bytes` begin, after blanks, with the word "solid" (any letter case).
bool starts_with_solid(std::string_view bytes);

/// Reads a text STL: "solid [name]", then any number of "facet normal nx ny nz", "outer loop",
/// three "vertex x y z", "endloop", "endfacet", and "endsolid [name]"; further solids may follow,
/// anything after the last one is ignored, and a missing "endsolid" is forgiven. Keywords in any letter case,
/// separated by any blanks. Throws Error naming the line and what was expected; nothing is kept then.
AsciiStl czytaj_stl_ascii(std::string_view bytes);

}  // namespace velkaro
