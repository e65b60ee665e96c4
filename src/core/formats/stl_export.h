// The binary STL mesh of the relief: two counter-clockwise triangles per square of four pixels.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/job.h"
#include "core/model/records.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// `zd` padded on the right with "." to `ile` characters, or cut to its first `ile` characters.
std::string padr(std::string_view zd, std::size_t ile);

/// The 80 header bytes for a file named `nazwa` (no folder): "Binary STL output from KYV:" and
/// the name padded or cut to 79 characters, then "."; characters beyond ASCII become "?".
std::string stl_header(std::string_view nazwa);

/// One facet from three pixel positions: corners are their relief points, normal 0, attribute 0.
void wyl_pkt_stl(Job& job, UiPort& ui, const piksel& p1, const piksel& p2, const piksel& p3, vertstl& pstl);

/// Writes the relief of the working picture as a binary STL to `napl`. Throws Cancelled when the user
/// stopped it (no file written, an earlier one intact) and Error when no picture is loaded or the
/// file cannot be written.
void exportdostl(Job& job, UiPort& ui, const std::filesystem::path& napl);

}  // namespace velkaro
