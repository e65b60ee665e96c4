// Which job a layer belongs to, over a run of commands.
#include "core/preview/layer_origins.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(LayerOrigins, LayersOfAnEarlierJobAreKnownAfterANewOne) {
    LayerOrigins o;
    TableRevisions rev;
    // A relief, simulated at its revision.
    rev.tabl_cnc = 3;
    follow_command(o, rev, false);
    const std::uint64_t simulated = rev.tabl_cnc;
    EXPECT_FALSE(carved_of_other_job(o, simulated));
    // Moved and mirrored: the same toolpath.
    for (int i = 0; i < 2; ++i) {
        ++rev.tabl_cnc;
        follow_command(o, rev, true);
        EXPECT_FALSE(carved_of_other_job(o, simulated));
    }
    // A mesh read: a job of its own, the toolpath stays the same one.
    ++rev.tabltrk;
    follow_command(o, rev, false);
    EXPECT_FALSE(mesh_of_other_job(o));
    EXPECT_FALSE(carved_of_other_job(o, simulated));
    // A command that changes nothing keeps everything.
    follow_command(o, rev, false);
    EXPECT_FALSE(mesh_of_other_job(o));
    // Another program read: the carved surface and the mesh are an earlier job's.
    ++rev.tabl_cnc;
    follow_command(o, rev, false);
    EXPECT_TRUE(carved_of_other_job(o, simulated));
    EXPECT_TRUE(mesh_of_other_job(o));
    EXPECT_FALSE(carved_of_other_job(o, rev.tabl_cnc)) << "a simulation of the new toolpath";
    // Points read: a job of their own; a mesh read after them makes them an earlier job's.
    ++rev.tabl_plt3d;
    follow_command(o, rev, false);
    EXPECT_FALSE(points_of_other_job(o));
    ++rev.tabltrk;
    follow_command(o, rev, false);
    EXPECT_TRUE(points_of_other_job(o));
    EXPECT_FALSE(mesh_of_other_job(o));
}

}  // namespace
}  // namespace velkaro
