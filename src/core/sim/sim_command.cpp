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

void simulate_toolpath(Job& job, UiPort& ui) {
    Geometry& g = job.geometry;
    if (g.tabl_cnc.empty()) throw Error("No toolpath to simulate");
    const MoveStream table_moves =
        g.program.known ? MoveStream{} : moves_of_table(g.tabl_cnc, job.params.predkpracy);
    const MoveStream& stream = g.program.known ? g.program.stream : table_moves;
    const ReliefTarget target = toolpath_has_target(job) ? relief_target(job, ui) : ReliefTarget{};
    const double cell = simulation_cell(job.params, target.empty() ? 0 : job.params.coile);
    Simulation sim = simulate(stream, job_cutter(job.params), cell,
                              static_cast<float>(job.params.sim_stock_top), ui, work_threads());
    g.carved = std::make_shared<const CarvedLayer>(carved_layer(std::move(sim), target, g));
    ++g.rev.carved;
}

}  // namespace velkaro
