// Frame times of the 3D view on the relief toolpath of the photo-like picture: point by point,
// from the caches, while dragging; cache memory per point; time from a finished relief to its
// first frame; the same for the carved surface of the relief's simulation, coloured by its
// deviation. Run under Xvfb: the frames are drawn by the system's OpenGL (Mesa's software
// renderer here).
#include <GL/gl.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/view/gl_renderer.h"
#include "core/formats/gcode_moves.h"
#include "core/formats/model_commands.h"
#include "core/model/toolpath_ops.h"
#include "core/relief/brightness.h"
#include "core/relief/relief3d.h"
#include "core/sim/carved_layer.h"
#include "core/sim/deviation.h"
#include "core/sim/simulate.h"
#include "photo_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock seconds from `start` to now. The steady clock is used so that a change of the system
// time cannot skew frame times.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Peak resident memory of the process in MB. On Linux ru_maxrss is in kilobytes, hence the
// division by 1024. The figure never falls, so a difference between two readings is growth of the
// peak, not current use.
double peak_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

constexpr int kWidth = 924, kHeight = 620;  // the panel of the window at its designed size

// Median-free mean of `runs` frames, glFinish included.
double frame_seconds(velkaro::app::GlRenderer& r, const velkaro::Job& job, velkaro::app::FrameSettings s,
                     int runs) {
    velkaro::Camera camera;
    const auto start = Clock::now();
    for (int i = 0; i < runs; ++i) {
        r.draw(job, camera, s);
        // glFinish makes the renderer complete the frame before the clock is read. Without it only
        // the queuing of the GL commands would be timed.
        glFinish();
    }
    return seconds_since(start) / runs;
}

void measure(const char* name, velkaro::Job& job, double relief_done_peak) {
    velkaro::Geometry& g = job.geometry;
    velkaro::wylicz_skale(g);
    velkaro::ustaw_trackbar3d(g);
    const std::size_t n = g.tabl_cnc.size();
    velkaro::app::GlRenderer r;
    r.gl_init();
    r.set_fog(false);
    velkaro::app::FrameSettings s;
    s.cnc = true;
    s.width = kWidth;
    s.height = kHeight;

    // The peak is read just before the first draw. Whatever it grows by from here is charged to
    // the first frame, which builds the renderer's caches.
    const double peak_before = peak_mb();
    velkaro::Camera camera;
    auto start = Clock::now();
    r.draw(job, camera, s);
    glFinish();
    const double first = seconds_since(start);
    // Growth is measured from the larger of the peak now and the peak when the relief finished.
    // Memory the relief's generation already touched is then not counted again. For example, with
    // a relief peak of 900, a peak before of 600 and a peak after of 950, the result is 50 MB. A
    // negative result is printed as 0.
    const double driver_mb = peak_mb() - std::max(peak_before, relief_done_peak);

    // The order is fixed: cached stills come after the first frame has built the caches, then
    // reduced dragging frames, then immediate point-by-point frames, then frames with the toolpath
    // switched off.
    const double cached = frame_seconds(r, job, s, 3);
    velkaro::app::FrameSettings drag = s;
    drag.reduced = true;
    const double dragging = frame_seconds(r, job, drag, 5);
    velkaro::app::FrameSettings immediate = s;
    immediate.immediate = true;
    // Point-by-point frames get fewer runs than the other kinds.
    const double point_by_point = frame_seconds(r, job, immediate, 2);
    velkaro::app::FrameSettings empty = s;
    empty.cnc = false;
    const double axes_only = frame_seconds(r, job, empty, 5);

    std::printf("%s: %zu toolpath points\n", name, n);
    std::printf("  first frame after the relief (cache built)  %.3f s\n", first);
    std::printf("  still frame, cached                         %.3f s\n", cached);
    std::printf("  still frame, point by point                 %.3f s\n", point_by_point);
    std::printf("  frame without the toolpath                  %.3f s\n", axes_only);
    std::printf("  frame while dragging                        %.3f s (%.1f frames/s)\n", dragging,
                1 / dragging);
    std::printf("  program's caches                            %.1f bytes/point\n",
                static_cast<double>(r.cache_bytes()) / static_cast<double>(n));
    std::printf("  growth of peak memory at the first frame    %.0f MB\n", std::max(driver_mb, 0.0));
}

// The carved layer of the relief's program at cell = pixel with the job's ball, compared with the
// picture's relief: its first frame (the meshes built), still frames and frames while dragging.
void measure_carved(velkaro::Job& job, const std::filesystem::path& program) {
    velkaro::NullUiPort quiet;
    velkaro::Geometry& g = job.geometry;
    auto start = Clock::now();
    // The cell is job.params.coile, the job's pixel size, and the cutter is the job's own. The
    // program is read back from the G-code file the relief wrote.
    velkaro::Simulation sim = velkaro::simulate(velkaro::read_moves_file(program),
                                                velkaro::job_cutter(job.params), job.params.coile, 0, quiet);
    const double simulated = seconds_since(start);
    // The cell count is computed in size_t, so a large field's width times height cannot overflow
    // int.
    const std::size_t cells = static_cast<std::size_t>(sim.field.width()) * sim.field.height();
    // The simulation is moved into a shared, immutable carved layer together with the relief
    // target. Bumping rev.carved tells the renderer the layer is new, so it builds its meshes on
    // the next draw.
    g.carved = std::make_shared<const velkaro::CarvedLayer>(
        velkaro::carved_layer(std::move(sim), velkaro::relief_target(job, quiet), g));
    ++g.rev.carved;

    start = Clock::now();
    // This mesh is built apart from any renderer, with the renderer's point budget. That times the
    // mesh work without the drawing.
    const velkaro::CarvedMesh full = velkaro::carved_mesh(*g.carved, velkaro::app::GlRenderer::kCarvedPoints);
    const double built = seconds_since(start);

    velkaro::app::GlRenderer r;
    r.gl_init();
    r.set_fog(false);
    velkaro::app::FrameSettings s;
    s.carved = true;
    s.width = kWidth;
    s.height = kHeight;
    velkaro::Camera camera;
    // This is the same tilt the screenshots use, so the carved surface is seen at an angle.
    camera.kat = {-60, 0, -25};
    start = Clock::now();
    r.draw(job, camera, s);
    glFinish();
    const double first = seconds_since(start);
    const double still = frame_seconds(r, job, s, 3);
    velkaro::app::FrameSettings drag = s;
    drag.reduced = true;
    const double dragging = frame_seconds(r, job, drag, 5);
    // A later simulation: the renderer builds its mesh again, the driver's state is known.
    ++g.rev.carved;
    start = Clock::now();
    r.draw(job, camera, s);
    glFinish();
    const double again = seconds_since(start);
    std::printf("carved surface: %zu cells (%d x %d), simulated in %.2f s\n", cells,
                g.carved->sim.field.width(), g.carved->sim.field.height(), simulated);
    std::printf("  whole frame's mesh alone built in           %.3f s (%zu vertices)\n", built,
                full.vertices());
    std::printf("  first frame (meshes built)                  %.3f s\n", first);
    std::printf("  first frame of a later simulation           %.3f s\n", again);
    // carved_step is the cell stride the renderer chose for the still mesh.
    std::printf("  still frame, a vertex every %d cells         %.3f s\n", r.carved_step(), still);
    std::printf("  frame while dragging                        %.3f s (%.1f frames/s)\n", dragging,
                1 / dragging);
    std::printf("  meshes in the driver's buffers              %.0f MB\n",
                static_cast<double>(r.carved_bytes()) / 1e6);
}

// One picture of the view as the window shows it, turned by `kat`, written as PNG.
void shot(QOpenGLFramebufferObject& fbo, const velkaro::Job& job, velkaro::p3d kat, bool light,
          const std::filesystem::path& file) {
    // A fresh renderer per picture means no cache from an earlier shot carries over.
    velkaro::app::GlRenderer r;
    r.gl_init();
    r.set_fog(false);
    velkaro::app::FrameSettings s;
    // The toolpath layer follows the job's trackbar. The imported cloud switches it off before its
    // shot.
    s.cnc = job.geometry.trackbar.cnc_layer;
    s.light = light;
    s.width = kWidth;
    s.height = kHeight;
    velkaro::Camera camera;
    camera.kat = kat;
    r.draw(job, camera, s);
    glFinish();
    // The image is read back from the framebuffer object that main bound. RGB32 drops the alpha
    // channel before saving.
    fbo.toImage().convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(file.string()));
}

// The user guide's pictures: a relief toolpath, the same with a range selected, a point cloud
// imported from the relief's cloud export, and the relief's STL mesh imported with light.
void screenshots(QOpenGLFramebufferObject& fbo, const std::filesystem::path& folder) {
    // A small picture keeps generation and the exports quick. The deeper z_maxgleb makes the
    // relief's shape visible.
    velkaro::Job job;
    job.picture.obraz = velkaro::bench::photo_like(160, 120);
    job.picture.maxx = 160;
    job.picture.maxy = 120;
    job.picture.naplbmp = "shot.bmp";
    job.params.coile = 0.5;
    job.params.z_maxgleb = -12;  // deep enough to see the relief's shape at this size
    velkaro::NullUiPort quiet;
    velkaro::wypelnij_tablpkt_obrazkiem(job, quiet);
    velkaro::Geometry& g = job.geometry;
    velkaro::kasuj_skale(g);
    velkaro::generuj_ufrez(job, quiet, folder / "shot.cnc");
    velkaro::wylicz_skale(g);
    velkaro::ustaw_trackbar3d(g);
    const velkaro::p3d tilt{-60, 0, -25};
    shot(fbo, job, tilt, false, folder / "view-relief.png");
    // The selection runs from a third to half of the toolpath, with the position at its end. For
    // 30000 points that is 10000 to 15000, with the position at 15000.
    g.trackbar.sel_start = static_cast<int>(g.tabl_cnc.size() / 3);
    g.trackbar.sel_end = static_cast<int>(g.tabl_cnc.size() / 2);
    g.trackbar.position = g.trackbar.sel_end;
    shot(fbo, job, tilt, false, folder / "view-range.png");

    // The relief goes out through its cloud and STL exports and is read back by the import
    // commands. The pictures therefore show what those imports produce.
    velkaro::export_cloud_command(job, quiet, folder / "shot.xyz");
    velkaro::export_stl_command(job, quiet, folder / "shot.stl", {});
    velkaro::Job cloud;
    velkaro::import_xyz_command(cloud, quiet, folder / "shot.xyz");
    cloud.geometry.trackbar.cnc_layer = false;
    shot(fbo, cloud, tilt, false, folder / "view-cloud.png");
    velkaro::Job mesh;
    velkaro::import_stl_command(mesh, quiet, folder / "shot.stl");
    // Only the STL mesh is drawn with light on.
    shot(fbo, mesh, tilt, true, folder / "view-mesh.png");
    // The temporary program, cloud and mesh files are removed; the PNG files stay.
    for (const char* name : {"shot.cnc", "shot.xyz", "shot.stl"}) std::filesystem::remove(folder / name);
}

}  // namespace

int main(int argc, char** argv) {
    // This runs before the QGuiApplication and the context are made.
    velkaro::app::use_fixed_function_gl();
    QGuiApplication app(argc, argv);
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface)) {
        std::fprintf(stderr, "no OpenGL context (run under xvfb-run)\n");
        return 1;
    }
    // An offscreen framebuffer of the panel's size with a depth buffer. It stays bound, so every
    // draw below lands in it and shot() can read it back.
    QOpenGLFramebufferObject fbo(kWidth, kHeight, QOpenGLFramebufferObject::Depth);
    fbo.bind();
    // With --screenshots FOLDER, only the guide pictures are written, with no timing.
    if (argc > 2 && std::string(argv[1]) == "--screenshots") {
        screenshots(fbo, argv[2]);
        return 0;
    }
    const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
    // Width and height are taken only when both are given. With one extra argument the defaults
    // 4000 x 3000 stay.
    const int w = argc > 3 ? std::atoi(argv[2]) : 4000, h = argc > 3 ? std::atoi(argv[3]) : 3000;
    std::printf("OpenGL %s, %s; viewport %d x %d\n", glGetString(GL_VERSION), glGetString(GL_RENDERER),
                kWidth, kHeight);

    velkaro::Job job = velkaro::bench::photo_job(w, h);
    velkaro::NullUiPort quiet;
    std::filesystem::create_directories(folder);
    const auto out = folder / "view_bench.cnc";
    velkaro::kasuj_skale(job.geometry);
    velkaro::generuj_ufrez(job, quiet, out);
    // The peak is recorded right after generation. The first measure then does not charge the
    // relief's own memory to its first frame.
    const double relief_peak = peak_mb();

    velkaro::Job cut;
    // The cut copies the first 2,000,000 points, or all of them when there are fewer. minmax_tcnc
    // then gives the copied toolpath its own extents, since nothing else in the new job sets them.
    cut.geometry.tabl_cnc.assign(
        job.geometry.tabl_cnc.begin(),
        job.geometry.tabl_cnc.begin() +
            static_cast<std::ptrdiff_t>(std::min<std::size_t>(2000000, job.geometry.tabl_cnc.size())));
    velkaro::minmax_tcnc(cut.geometry);
    measure("2 M-point cut", cut, relief_peak);
    // The whole relief is measured against the peak after the cut's run, so the cut's growth is
    // not counted twice.
    measure("whole relief", job, peak_mb());
    // The carved surface is simulated from the program file written above, which is removed
    // afterwards.
    measure_carved(job, out);
    std::filesystem::remove(out);
    return 0;
}
