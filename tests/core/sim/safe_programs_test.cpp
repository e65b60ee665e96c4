// Every program the system writes, read as the controller runs it and cut into a stock model:
// no line the controller refuses (a feed move without a known feed among them), and no rapid
// that removes material; the gouge-free relief also keeps its cutter above the relief surface
// between its points. A new writer adds one row to the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/formats/formats_test_support.h"
#include "core/formats/gcode_moves.h"
#include "core/formats/gcode_table.h"
#include "core/formats/model_commands.h"
#include "core/formats/text_scan.h"
#include "core/io/file_io.h"
#include "core/paths/commands.h"
#include "core/plan/finish_file.h"
#include "core/plan/rough_command.h"
#include "core/relief/relief25d.h"
#include "core/relief/relief3d.h"
#include "core/relief/relief_fixture.h"
#include "core/relief/tip_height.h"
#include "core/sim/simulate.h"

namespace velkaro {
namespace {

using test::TempDir;

// Stock is never perfectly flat: a rapid must clear its top, not only the program's Z 0.
constexpr float kUnevenStock = 0.1f;
// The machine starts above the work, wherever the program begins.
constexpr double kStartZ = 50;

// What is wrong with one program: each refused line and each rapid into the stock, by line.
std::vector<std::string> faults(const std::string& text, const JobParams& p, float stock_top) {
    std::vector<std::string> found;
    MoveStream stream;
    GcodeMoveReader reader(stream);
    GcodeMoveReader::Block b;
    std::uint32_t number = 0;
    for_each_line(text, [&](std::string_view line) {
        ++number;
        GcodeMoveReader::read_block(line, b);
        const std::size_t before = stream.moves.size();
        reader.take(b);
        const bool blank = trim_view(line).empty();
        // A feed move without a feed is refused like any unknown word: its axes give no move.
        if ((!blank && !b.runs) || (b.runs && b.any_axis() && stream.moves.size() == before))
            found.push_back("line " + std::to_string(number) + " refused: " + std::string(line));
        return true;
    });
    reader.finish();
    if (stream.moves.empty()) {
        found.push_back("no move at all");
        return found;
    }
    stream.start_z_mm = kStartZ;
    test::FakeUi ui;
    const Simulation sim = simulate(stream, job_cutter(p), p.coile, stock_top, ui, 1);
    for (const RapidIntoStock& r : sim.rapids)
        found.push_back("line " + std::to_string(r.line) + " is a rapid " + std::to_string(r.depth_mm) +
                        " mm into the stock");
    return found;
}

// 16 x 12 pixels, top row first: a grey ramp, a black block wide enough for the clearing's disc,
// a black stroke and a lone black pixel.
Job picture_job() {
    std::vector<std::vector<int>> rows(12, std::vector<int>(16, 255));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 7; ++x) rows[y][x] = 255 - 36 * x + y;
    for (int y = 3; y < 9; ++y)
        for (int x = 9; x < 15; ++x) rows[y][x] = 0;
    for (int x = 8; x < 16; ++x) rows[10][x] = 0;
    rows[1][12] = 0;
    Job job = test::grey_job(rows);
    job.params.coile = 0.25;
    job.params.srfreza = 1;
    return job;
}

std::string relief3d(Job& job, const std::filesystem::path& dir) {
    test::FakeUi ui;
    generuj_ufrez(job, ui, dir / "r.cnc", test::fixed_time);
    return read_file(dir / "r.cnc");
}

std::string relief25d(Job& job, const std::filesystem::path& dir) {
    test::FakeUi ui;
    generuj_ufrez25d(job, ui, dir / "r.cnc", test::fixed_time);
    return read_file(dir / "r.cnc");
}

// The toolpath a command left, exported whole ("Export CNC") or as its middle third (the 3D
// window's range export), which starts wherever the range starts.
enum class Part { whole, middle };

std::string exported(const Job& job, const std::filesystem::path& dir, Part part) {
    const Ttabl_cnc& t = job.geometry.tabl_cnc;
    const CncProgramFrame frame = cnc_program_frame(job.params);
    const long long n = static_cast<long long>(t.size());
    if (part == Part::whole)
        zapisz_cnc(t, frame, '.', dir / "e.cnc");
    else
        zapisz_cnc(t, frame, n / 3, 2 * n / 3, '.', dir / "e.cnc");
    return read_file(dir / "e.cnc");
}

using Produce = std::function<std::string(Job&, const std::filesystem::path&)>;

Produce relief_table(Part part) {
    return [part](Job& job, const std::filesystem::path& dir) {
        relief3d(job, dir);
        return exported(job, dir, part);
    };
}

Produce contours(Part part) {
    return [part](Job& job, const std::filesystem::path& dir) {
        test::FakeUi ui;
        job.folders.katgl = dir.string();
        trace_contours(job, ui);
        return exported(job, dir, part);
    };
}

Produce clearing(Part part) {
    return [part](Job& job, const std::filesystem::path& dir) {
        test::FakeUi ui;
        clear_black_areas(job, ui);
        return exported(job, dir, part);
    };
}

// A plotter file that begins with a pen-up, as most do.
Produce hpgl_import(Part part) {
    return [part](Job& job, const std::filesystem::path& dir) {
        test::write_bytes(dir / "in.plt",
                          "IN;SP1;PU40,40;PD200,40;PD200,200;PU240,40;PD400,40;PD400,120;PU0,0;");
        test::FakeUi ui;
        import_plt_command(job, ui, dir / "in.plt");
        return exported(job, dir, part);
    };
}

// The program of an X+ relief with passes, read back as a toolpath.
Produce gcode_import(Part part) {
    return [part](Job& job, const std::filesystem::path& dir) {
        job.params.direction = 1;
        job.params.czy1przebieg = false;
        job.params.z_maxgleb = -4;
        relief3d(job, dir);
        test::FakeUi ui;
        import_cnc_command(job, ui, dir / "r.cnc");
        return exported(job, dir, part);
    };
}

// The roughing with the relief's cutter as its roughing cutter, so that the model cuts with it.
std::string roughing(Job& job, const std::filesystem::path& dir) {
    test::FakeUi ui;
    write_roughing(job, ui, dir / "r.cnc", test::fixed_time);
    return read_file(dir / "r.cnc");
}

void rough_with(JobParams& p, ToolShape shape) {
    p.z_maxgleb = -5;
    p.tool_shape = shape;
    p.rough_tool = CutterChoice{shape, p.srfreza, 90};
    p.rough_stepover = 0.4;
    p.rough_stepover_percent = false;
}

// The finishing program.
std::string finish(Job& job, const std::filesystem::path& dir) {
    test::FakeUi ui;
    generate_finish(job, ui, dir / "f.cnc", test::fixed_time);
    return read_file(dir / "f.cnc");
}

// How far the cutter of the gouge-free relief reaches below the relief surface at worst, along
// every move of its program after the first (which leaves wherever the machine stood).
double worst_dip(const std::string& text, Job& job) {
    test::FakeUi ui;
    const ReliefSurface surface = relief_surface(job, ui);
    const JobParams& p = job.params;
    const TipHeight tips(surface, CutterForm{p.tool_shape, p.srfreza / 2, p.tool_angle});
    const MoveStream stream = read_moves(text);
    double worst = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < stream.moves.size(); ++i) {
        const MachineMove &a = stream.moves[i - 1], &b = stream.moves[i];
        worst = std::max(worst, tips.shortfall({a.x_mm, a.y_mm, a.z_mm}, {b.x_mm, b.y_mm, b.z_mm}));
    }
    return worst;
}

struct Writer {
    std::string name;
    std::function<void(JobParams&)> set;
    Produce produce;
    float stock_top = kUnevenStock;
};

void passes(JobParams& p) {
    p.czy1przebieg = false;
    p.z_maxgleb = -5;
}

std::vector<Writer> writers() {
    std::vector<Writer> all;
    const std::vector<std::pair<std::string, std::function<void(JobParams&)>>> reliefs = {
        {"plain", [](JobParams&) {}},
        {"passes_frame",
         [](JobParams& p) {
             passes(p);
             p.czyramka = 1;
         }},
        {"sampling_feed",
         [](JobParams& p) {
             p.czyuwzgl_frez = 1;
             p.czyuwzglgl = 1;
             p.rodz_usredn_y = 1;
         }},
        {"ball_passes",
         [](JobParams& p) {
             p.tool_shape = ToolShape::ball;
             passes(p);
         }},
        {"flat_frame",
         [](JobParams& p) {
             p.tool_shape = ToolShape::flat;
             p.czyramka = 1;
         }},
        {"v_sampling",
         [](JobParams& p) {
             p.tool_shape = ToolShape::v;
             p.tool_angle = 60;
             p.czyuwzgl_frez = 1;
             p.czyuwzglgl = 1;
         }},
    };
    for (const std::int32_t direction : {2, 1})
        for (const auto& [name, set] : reliefs)
            all.push_back({"relief3d_dir" + std::to_string(direction) + "_" + name,
                           [direction, set](JobParams& p) {
                               set(p);
                               p.direction = direction;
                           },
                           relief3d});
    for (const std::int32_t direction : {2, 1})
        all.push_back({"relief3d_dir" + std::to_string(direction) + "_passes_table_range",
                       [direction](JobParams& p) {
                           passes(p);
                           p.direction = direction;
                       },
                       relief_table(Part::middle)});
    // The 2.5D program never moves Z: it cuts nothing in the model, but its lines must all run.
    all.push_back({"relief25d_frame", [](JobParams& p) { p.czyramka = 1; }, relief25d, 0.0f});
    all.push_back({"contours", [](JobParams&) {}, contours(Part::whole)});
    all.push_back({"contours_range", [](JobParams&) {}, contours(Part::middle)});
    all.push_back({"clearing", [](JobParams&) {}, clearing(Part::whole)});
    all.push_back({"clearing_range", [](JobParams&) {}, clearing(Part::middle)});
    all.push_back({"hpgl_import", [](JobParams&) {}, hpgl_import(Part::whole)});
    all.push_back({"hpgl_import_range", [](JobParams&) {}, hpgl_import(Part::middle)});
    all.push_back({"gcode_import", [](JobParams&) {}, gcode_import(Part::whole)});
    all.push_back({"gcode_import_range", [](JobParams&) {}, gcode_import(Part::middle)});
    all.push_back({"roughing_flat", [](JobParams& p) { rough_with(p, ToolShape::flat); }, roughing});
    all.push_back({"roughing_ball", [](JobParams& p) { rough_with(p, ToolShape::ball); }, roughing});
    all.push_back({"finish_rows", [](JobParams&) {}, finish});
    all.push_back({"finish_v_both_skip_top",
                   [](JobParams& p) {
                       p.finish_tool_set = true;
                       p.finish_tool = {ToolShape::v, 3, 60};
                       p.finish_scallop = 0.1;
                       p.finish_pattern = FinishPattern::both;
                       p.finish_skip_top = true;
                   },
                   finish});
    all.push_back({"finish_flat_columns_unnumbered",
                   [](JobParams& p) {
                       p.finish_tool_set = true;
                       p.finish_tool = {ToolShape::flat, 2, 90};
                       p.finish_pattern = FinishPattern::columns;
                       p.czy_gennrl = 0;
                   },
                   finish});
    return all;
}

TEST(SafePrograms, EveryWriterRunsWithNoRefusedLineAndNoRapidIntoTheStock) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        TempDir dir;
        Job job = picture_job();
        w.set(job.params);
        const std::string text = w.produce(job, dir.path());
        ASSERT_FALSE(text.empty());
        const std::vector<std::string> found = faults(text, job.params, w.stock_top);
        EXPECT_TRUE(found.empty()) << found.size() << " faults, the first: " << found.front();
        if (w.name.starts_with("relief3d_") && job.params.tool_shape != ToolShape::none) {
            EXPECT_LE(worst_dip(text, job), kGougeSlack);
        }
    }
}

// The check itself: each kind of fault it must see, in a program otherwise like a relief's.
TEST(SafePrograms, TheCheckFindsEachKindOfFault) {
    struct Case {
        const char* name;
        const char* program;
        std::size_t faults;
    };
    const Case cases[] = {
        {"safe", "G21\nG90\nF400\nG0 Z2\nG0 X1 Y1\nG01 Z-1\nX2\nG0 Z2\n", 0},
        {"rapid plunge", "G21\nG90\nF400\nG0 Z2\nG0 X1 Y1\nG0 Z-1\nG01 X2\nG0 Z2\n", 1},
        {"rapid along a cut", "G21\nG90\nF400\nG0 Z2\nG0 X1 Y1\nG01 Z-1\nG0 X2\nG0 Z2\n", 1},
        {"rapid at the stock's top", "F400\nG0 Z2\nG0 X1 Y1 Z0\nG0 X2\nG0 Z2\n", 2},
        // Refused whole, so the next line runs on at rapid: here above the stock.
        {"feed move with no feed", "G21\nG90\nG0 Z2\nG0 X1 Y1\nG01 Z-1\nX2\nG0 Z2\n", 1},
        {"unknown word", "G21\nG90\nF400\nG0 Z2\nQ1\nG0 Z2\n", 1},
    };
    JobParams p;
    p.coile = 0.25;
    p.srfreza = 1;
    for (const Case& c : cases) EXPECT_EQ(faults(c.program, p, kUnevenStock).size(), c.faults) << c.name;
}

}  // namespace
}  // namespace velkaro
