// Following which job each of the 3D window's derived and imported layers belongs to.
#include "core/preview/layer_origins.h"

namespace velkaro {

// A transform only moves the existing toolpath, so its new tabl_cnc revision starts no job and
// leaves toolpath_since as it was. Layers changed by one command share that command's single job
// number.
void follow_command(LayerOrigins& o, const TableRevisions& now, bool transform) {
    const bool toolpath = now.tabl_cnc != o.seen.tabl_cnc && !transform;
    const bool mesh = now.tabltrk != o.seen.tabltrk;
    const bool points = now.tabl_plt3d != o.seen.tabl_plt3d;
    if (toolpath || mesh || points) ++o.job;
    if (toolpath) o.toolpath_since = now.tabl_cnc;
    if (mesh) o.mesh_job = o.job;
    if (points) o.points_job = o.job;
    o.seen = now;
}

// The simulation belongs to this job when it was made at or after the revision the current
// toolpath arrived with; equal counts as this job.
bool carved_of_other_job(const LayerOrigins& o, std::uint64_t carved_toolpath_rev) {
    return carved_toolpath_rev < o.toolpath_since;
}

bool mesh_of_other_job(const LayerOrigins& o) {
    return o.mesh_job != o.job;
}

bool points_of_other_job(const LayerOrigins& o) {
    return o.points_job != o.job;
}

}  // namespace velkaro
