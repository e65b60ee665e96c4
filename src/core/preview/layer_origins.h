// Which job the 3D window's carved surface, imported mesh and imported points belong to,
// followed command by command, so that a layer of an earlier job is not drawn over a new one.
#pragma once

#include <cstdint>

#include "core/model/toolpath.h"

namespace velkaro {

/// The jobs the layers came with. A job is a command that put a new toolpath (not a moved,
/// scaled, mirrored or centred one), a new mesh or new points into the tables.
struct LayerOrigins {
    std::uint64_t job = 0;             ///< jobs so far
    std::uint64_t toolpath_since = 0;  ///< rev.tabl_cnc when the current toolpath came
    std::uint64_t mesh_job = 0;        ///< the job the STL mesh was read in
    std::uint64_t points_job = 0;      ///< the job the XYZ points were read in
    TableRevisions seen;               ///< the revisions after the command followed last
};

/// Follows the end of a command that left the revisions `now`; `transform` when it only moved,
/// scaled, mirrored or centred the toolpath.
void follow_command(LayerOrigins& o, const TableRevisions& now, bool transform);

/// True when a simulation of toolpath revision `carved_toolpath_rev` was made from an earlier
/// job's toolpath, not from this one before a transform.
bool carved_of_other_job(const LayerOrigins& o, std::uint64_t carved_toolpath_rev);

/// True when the imported mesh, or the imported points, came with an earlier job.
bool mesh_of_other_job(const LayerOrigins& o);
bool points_of_other_job(const LayerOrigins& o);

}  // namespace velkaro
