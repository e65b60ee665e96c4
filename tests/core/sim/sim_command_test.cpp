// The simulation of the job's own toolpath: the relief's program compared with its picture, and a
// 2.5D relief, which never moves Z, reported as such instead of as a deviation.
#include "core/sim/sim_command.h"

#include <gtest/gtest.h>

#include "core/machine/machining_commands.h"
#include "core/relief/relief_fixture.h"
#include "core/sim/carved_layer.h"

namespace velkaro {
namespace {

TEST(SimCommand, ReliefProgramsAreComparedUnlessTheyNeverMoveZ) {
    using Generate = ReliefResult (*)(Job&, UiPort&, const std::filesystem::path&, Clock);
    const struct {
        const char* name;
        Generate generate;
        bool no_depth;
    } cases[] = {
        {"3d", generuj_ufrez_timed, false},
        {"25d", generuj_ufrez25d_timed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Job job = test::worked_example_job();
        test::FakeUi ui;
        ASSERT_TRUE(
            c.generate(job, ui, test::temp_folder(std::string("sim_") + c.name) / "a.cnc", test::fixed_time)
                .written);
        ASSERT_TRUE(toolpath_has_target(job));
        simulate_toolpath(job, ui);
        const CarvedLayer& layer = *job.geometry.carved;
        EXPECT_EQ(layer.no_depth, c.no_depth);
        EXPECT_EQ(layer.deviation.has_value(), !c.no_depth);
        EXPECT_EQ(layer.colours.empty(), c.no_depth);
    }
}

}  // namespace
}  // namespace velkaro
