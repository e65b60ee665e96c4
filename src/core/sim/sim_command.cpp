// The simulation command of the window: it takes everything from the job and leaves the carved
// layer in it, so the 3D window only draws what the job holds.
#include "core/sim/sim_command.h"

#include <memory>

#include "core/io/work_threads.h"
#include "core/machine/machine_program.h"
#include "core/sim/carved_layer.h"
#include "core/text/error.h"

namespace velkaro {

bool toolpath_has_target(const Job& job) {
    const Geometry& g = job.geometry;
    return g.relief_toolpath_rev == g.rev.tabl_cnc && !job.picture.obraz.empty();
}

namespace {

bool moves_in_z(const MoveStream& s) {
    for (const MachineMove& m : s.moves)
        if (m.z_mm != s.moves.front().z_mm) return true;
    return false;
}

}  // namespace

void simulate_toolpath(Job& job, UiPort& ui) {
    Geometry& g = job.geometry;
    if (g.tabl_cnc.empty()) throw Error("No toolpath to simulate");
    const MoveStream table_moves =
        g.program.known ? MoveStream{} : moves_of_table(g.tabl_cnc, job.params.predkpracy);
    const MoveStream& stream = g.program.known ? g.program.stream : table_moves;
    const bool has_target = toolpath_has_target(job);
    // A 2.5D relief switches codes at one height: comparing it with the relief's depths would
    // only measure that it carved none of them.
    const bool no_depth = has_target && !moves_in_z(stream);
    const ReliefTarget target = has_target && !no_depth ? relief_target(job, ui) : ReliefTarget{};
    const double cell = simulation_cell(job.params, has_target ? job.params.coile : 0);
    Simulation sim = simulate(stream, job_cutter(job.params), cell,
                              static_cast<float>(job.params.sim_stock_top), ui, work_threads());
    CarvedLayer layer = carved_layer(std::move(sim), target, g);
    layer.no_depth = no_depth;
    g.carved = std::make_shared<const CarvedLayer>(std::move(layer));
    ++g.rev.carved;
}

}  // namespace velkaro
