// Roughing benchmark. With a FOLDER it writes, for three reliefs of 360 x 280 pixels at 0.25 mm a
// pixel and 8 mm deep (Gaussian hollows, Gaussian mounds and a boss with a raised rim and sunk
// strokes), the relief with a 3 mm ball in 2 mm passes and in one pass, the roughing and a plain
// layered roughing to compare it with, and prints the material each roughing removes and the worst
// dip of the roughing below the surface plus the stock left (rough_ratios.sh then times the files
// with GRBL's own planner). With --generate W H it times generating the roughing of a W x H
// photo-like picture, 8 mm deep, against the gouge-free 3D relief with a 3 mm ball.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/formats/gcode_moves.h"
#include "core/io/output_file.h"
#include "core/plan/plan_cutter.h"
#include "core/plan/rough_command.h"
#include "core/relief/brightness.h"
#include "core/relief/gcode_lines.h"
#include "core/relief/relief3d.h"
#include "core/settings/cutter_choice.h"
#include "core/sim/simulate.h"
#include "photo_picture.h"

namespace {

using velkaro::Job;

Job picture_job(int w, int h, double (*height)(double, double)) {
    Job job;
    job.picture.obraz = velkaro::Bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double v =
                std::clamp(height(static_cast<double>(x) / w, static_cast<double>(y) / h), 0.0, 1.0);
            const auto b = static_cast<std::uint32_t>(std::lround(255 * v));
            job.picture.obraz.set_pixel(x, y, velkaro::rgb(b, b, b));
        }
    job.picture.maxx = w;
    job.picture.maxy = h;
    job.picture.naplbmp = "bench.bmp";
    velkaro::NullUiPort quiet;
    velkaro::wypelnij_tablpkt_obrazkiem(job, quiet);
    velkaro::JobParams& p = job.params;
    p.coile = 0.25;
    p.z_maxgleb = -8;
    p.predkpracy = 1000;
    p.tool_shape = velkaro::ToolShape::ball;
    p.srfreza = 3;
    p.rough_tool = velkaro::CutterChoice{velkaro::ToolShape::flat, 6, 90};
    p.rough_stepover = 2.5;
    p.rough_stepover_percent = false;
    return job;
}

// Smooth mounds of several heights and widths, light on black: most of the stock goes.
double mounds(double u, double v) {
    const double centres[][4] = {{0.25, 0.3, 0.12, 1.0},
                                 {0.7, 0.35, 0.15, 0.8},
                                 {0.45, 0.75, 0.18, 0.9},
                                 {0.85, 0.8, 0.08, 0.6},
                                 {0.1, 0.8, 0.1, 0.5}};
    double h = 0;
    for (const auto& c : centres) {
        const double dx = (u - c[0]) * 1.3, dy = v - c[1];
        h += c[3] * std::exp(-(dx * dx + dy * dy) / (2 * c[2] * c[2]));
    }
    return h;
}

// The same as hollows: dark on white, deep where the picture is dark, most of the stock stays.
double hollows(double u, double v) {
    return 1 - mounds(u, v);
}

// A round boss with a raised rim, strokes sunk into it, on a low ground: walls of several layers.
double boss(double u, double v) {
    const double dx = (u - 0.5) * 1.29, dy = v - 0.5, r = std::hypot(dx, dy);
    if (r > 0.42) return 0.05;
    if (r > 0.36) return 1.0;
    const bool stroke = (std::abs(dy - 0.1 * std::sin(12 * dx)) < 0.03 && std::abs(dx) < 0.25) ||
                        (std::abs(dx + 0.1) < 0.025 && dy > -0.25 && dy < 0.2);
    return stroke ? 0.2 : 0.75;
}

// The plain layered roughing: rows on the pixel rows nearest to every stepover, a tip at every
// pixel raised to its row neighbours' heights, each layer cutting where the tip lies below the layer
// above, lifting to the safe height between pieces and plunging at the plunge feed.
void write_plain(const Job& job, const velkaro::ReliefSurface& s, const std::filesystem::path& file) {
    const velkaro::JobParams& p = job.params;
    const velkaro::TipHeight th(s, velkaro::cutter_form(p.rough_tool), p.rough_leave);
    velkaro::OutputFile out(file, velkaro::Writing::inline_);
    auto line = [&](const std::string& text) { out.line(text); };
    auto mm = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.3f", v);
        return std::string(b);
    };
    line("G90");
    line("G21");
    line("G0 Z" + mm(p.z_wysnad));
    std::vector<std::vector<double>> rows;
    std::vector<double> ys;
    double deepest = 0;
    for (int k = 0;; ++k) {
        const double y = k * p.rough_stepover;
        if (y > (s.height - 1) * s.coile + 1e-9) break;
        const int r = static_cast<int>(std::lround(y / s.coile));
        ys.push_back(r * s.coile);
        std::vector<double> c(static_cast<std::size_t>(s.width)), d(c.size());
        for (int i = 0; i < s.width; ++i) c[static_cast<std::size_t>(i)] = th.at(i * s.coile, ys.back());
        for (std::size_t i = 0; i < c.size(); ++i) {
            d[i] = c[i];
            if (i > 0) d[i] = std::max(d[i], c[i - 1]);
            if (i + 1 < c.size()) d[i] = std::max(d[i], c[i + 1]);
            deepest = std::min(deepest, d[i]);
        }
        rows.push_back(std::move(d));
    }
    const int layers = static_cast<int>(std::ceil(-deepest / p.rough_stepdown - 1e-9));
    for (int k = 1; k <= layers; ++k) {
        const double above = -(k - 1) * p.rough_stepdown, layer = -k * p.rough_stepdown;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const bool forward = r % 2 == 0;
            const int n = s.width;
            bool down = false;
            for (int j = 0; j < n; ++j) {
                const int i = forward ? j : n - 1 - j;
                const double d = rows[r][static_cast<std::size_t>(i)];
                if (d < above - 1e-9) {
                    const double z = std::max(layer, d);
                    if (!down) {
                        line("G0 X" + mm(i * s.coile) + " Y" + mm(ys[r]));
                        line("G1 Z" + mm(z) + " F" + std::to_string(p.rough_plunge));
                        down = true;
                    } else {
                        line("G1 X" + mm(i * s.coile) + " Z" + mm(z) + " F" + std::to_string(p.rough_feed));
                    }
                } else if (down) {
                    line("G0 Z" + mm(p.z_wysnad));
                    down = false;
                }
            }
            if (down) line("G0 Z" + mm(p.z_wysnad));
        }
    }
    line("M30");
    out.commit();
}

// Material a roughing file removes from stock at Z 0, mm³, carved by the simulation.
double removed(const std::filesystem::path& file, const velkaro::JobParams& p) {
    velkaro::NullUiPort quiet;
    const velkaro::MoveStream stream = velkaro::read_moves_file(file);
    const velkaro::SimCutter cutter = velkaro::parse_tool(velkaro::cutter_choice_text(p.rough_tool));
    const velkaro::Simulation sim = velkaro::simulate(stream, cutter, 0.25, 0, quiet);
    double sum = 0;
    for (int r = 0; r < sim.field.height(); ++r)
        for (int c = 0; c < sim.field.width(); ++c) sum += -std::min(0.0f, sim.field.at(c, r));
    return sum * sim.field.cell() * sim.field.cell();
}

int write_programs(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    velkaro::NullUiPort quiet;
    const struct {
        const char* name;
        double (*height)(double, double);
    } reliefs[] = {{"hollows", hollows}, {"mounds", mounds}, {"boss", boss}};
    for (const auto& relief : reliefs) {
        const std::string name = relief.name;
        Job job = picture_job(360, 280, relief.height);
        job.params.czy1przebieg = true;
        velkaro::generuj_ufrez(job, quiet, folder / (name + "_relief.cnc"));
        job.params.czy1przebieg = false;
        job.params.maxgl1przeb = 2;
        velkaro::generuj_ufrez(job, quiet, folder / (name + "_passes.cnc"));
        const velkaro::RoughResult r = velkaro::write_roughing(job, quiet, folder / (name + "_rough.cnc"));
        const velkaro::ReliefSurface s = velkaro::relief_surface(job, quiet);
        write_plain(job, s, folder / (name + "_plain.cnc"));
        // The exact check of every move of the roughing against S + leave.
        const velkaro::TipHeight th(s, velkaro::cutter_form(job.params.rough_tool), job.params.rough_leave);
        double worst = -1e9;
        velkaro::TipPoint at{r.plan.path.start_x, r.plan.path.start_y, r.plan.path.start_z};
        for (const velkaro::PlanMove& m : r.plan.path.moves) {
            const velkaro::TipPoint to{m.x, m.y, m.z};
            worst = std::max(worst, th.shortfall(at, to));
            at = to;
        }
        std::printf("%s: layers %d, pieces %zu, links at depth %zu, lifts %zu, order %s, model %.1f s\n",
                    relief.name, r.plan.layers, r.plan.pieces, r.plan.links_down, r.plan.lifts,
                    r.plan.order == velkaro::RoughOrder::rows ? "rows" : "nearest", r.plan.seconds);
        std::printf("%s: worst dip below S + leave %.4f mm\n", relief.name, worst);
        const double ours = removed(folder / (name + "_rough.cnc"), job.params);
        const double plain = removed(folder / (name + "_plain.cnc"), job.params);
        std::printf("%s: removed %.0f mm3, plain %.0f mm3, ratio %.3f\n", relief.name, ours, plain,
                    ours / plain);
    }
    return 0;
}

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

int time_generation(int w, int h, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    Job job = velkaro::bench::photo_job(w, h);
    job.relief.keep_toolpath = false;
    velkaro::NullUiPort quiet;
    job.params.tool_shape = velkaro::ToolShape::ball;
    job.params.srfreza = 3;
    job.params.z_maxgleb = -8;  // four layers of roughing
    double t0 = cpu_seconds();
    auto w0 = std::chrono::steady_clock::now();
    velkaro::generuj_ufrez(job, quiet, folder / "photo_relief.cnc");
    const double relief_cpu = cpu_seconds() - t0;
    const std::chrono::duration<double> relief_wall = std::chrono::steady_clock::now() - w0;
    t0 = cpu_seconds();
    w0 = std::chrono::steady_clock::now();
    const velkaro::RoughResult r = velkaro::write_roughing(job, quiet, folder / "photo_rough.cnc");
    const double rough_cpu = cpu_seconds() - t0;
    const std::chrono::duration<double> rough_wall = std::chrono::steady_clock::now() - w0;
    std::printf(
        "%d x %d: relief3d ball 3 mm %.2f s CPU (%.2f s wall); roughing flat 6 mm %.2f s CPU (%.2f s wall), "
        "%d layers; ratio %.2f CPU, %.2f wall\n",
        w, h, relief_cpu, relief_wall.count(), rough_cpu, rough_wall.count(), r.plan.layers,
        rough_cpu / relief_cpu, rough_wall.count() / relief_wall.count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--generate") == 0) {
        const int w = argc >= 4 ? std::atoi(argv[2]) : 4000, h = argc >= 4 ? std::atoi(argv[3]) : 3000;
        return time_generation(w, h, argc >= 5 ? argv[4] : ".");
    }
    return write_programs(argc >= 2 ? argv[1] : ".");
}
