// velkaro-cli commands of the formats subsystem: relief meshes and clouds, toolpath conversion
// with transforms, and a summary of a mesh or point file.
#include <CLI/CLI.hpp>
#include <array>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/cli_context.h"
#include "cli/toolpath_output.h"
#include "core/formats/gcode_table.h"
#include "core/formats/hpgl.h"
#include "core/formats/ply.h"
#include "core/formats/point_cloud.h"
#include "core/formats/stl_export.h"
#include "core/formats/stl_import.h"
#include "core/formats/xyz.h"
#include "core/io/file_io.h"
#include "core/model/toolpath_ops.h"
#include "core/model/widen_bounds.h"
#include "core/picture/picture_load.h"
#include "core/preview/transforms.h"
#include "core/relief/load_picture.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro::cli {

namespace {

// Lower-cases the ASCII letters of the extension, dot included, so ".PLT" matches ".plt"; ext must
// therefore be given in lower case.
bool has_extension(const std::filesystem::path& path, std::string_view ext) {
    std::string e = path.extension().string();
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return e == ext;
}

enum class ReliefFile { cloud, ply, stl };

// Adds one subcommand that writes the picture's relief; kind picks which writer runs.
void add_relief_file_command(CLI::App& app, CommandBody& run, const char* name, const char* help,
                             ReliefFile kind) {
    // first holds the picture path and second the output path; they are shared so the stored body
    // keeps them.
    auto paths = std::make_shared<std::pair<std::string, std::string>>();
    CLI::App* sub = app.add_subcommand(name, help);
    sub->add_option("PICTURE", paths->first, "Picture file (bmp, jpg, jpeg, png, tif, gif, wmf, ico)")
        ->required();
    sub->add_option("-o,--output", paths->second, "File to write")->required();
    sub->callback([&run, paths, kind] {
        run = [paths, kind](CliContext& ctx) {
            ctx.load();
            Job& job = ctx.job;
            UiPort& ui = *ctx.ui;
            // The writers read the picture and the statistics, not the per-pixel table.
            job.relief.keep_pixel_table = false;
            load_picture(job, ui, paths->first);
            const std::filesystem::path out = paths->second;
            // Exactly one writer runs for each kind; the cloud writer also gets the znrozdzhp
            // parameter.
            if (kind == ReliefFile::cloud) exportdochmpkt(job, ui, out, job.params.znrozdzhp);
            if (kind == ReliefFile::ply) exportdoply(job, ui, out, "");
            if (kind == ReliefFile::stl) exportdostl(job, ui, out);
            return 0;
        };
    });
}

// One --move or --scale value "X,Y,Z", each number read like the functions window's fields.
std::array<double, 3> three_numbers(const std::string& option, const std::string& text) {
    std::array<double, 3> v{};
    // Trace for "1,2.5,3": the first field ends at the comma at index 1, the second starts at 2
    // and ends at the comma at 5, and the third runs to the end.
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The last field has no comma of its own and ends at the end of the text.
        const std::size_t comma = i < 2 ? text.find(',', start) : text.size();
        // Fewer than two commas ("1,2") or a comma inside the last field ("1,2,3,4") throws.
        if (comma == std::string::npos || (i == 2 && text.find(',', start) != std::string::npos))
            throw Error(option + ": '" + text + "' is not X,Y,Z");
        v[static_cast<std::size_t>(i)] = edit2real(text.substr(start, comma - start));
        // Skips past the comma, so the next search starts just after it.
        start = comma + 1;
    }
    return v;
}

// moves and scales hold each occurrence's text in command-line order.
struct ToolpathOptions {
    std::string in, out, range;
    std::vector<std::string> moves, scales;
};

// Reads IN into the toolpath as "Import PLT" (".plt") or "Import cnc" (anything else) do.
void read_toolpath(Job& job, UiPort& ui, const std::filesystem::path& in) {
    Geometry& g = job.geometry;
    // The extension is compared case-insensitively through has_extension.
    if (has_extension(in, ".plt")) {
        // The file is read into a local table first and moved in after kasuj_skale; minmax_tcnc
        // then runs on the new table.
        Ttabl_cnc table = wczytaj_z_plt1_plik(in, job.params, g.ilm_pp, ui);
        kasuj_skale(g);
        // Only the HPGL branch stores the input path in naplbmp.
        job.picture.naplbmp = in.string();
        g.tabl_cnc = std::move(table);
        minmax_tcnc(g);
    } else {
        kasuj_skale(g);
        // The G-code reader fills the geometry itself, using the machine's arc tolerance.
        wczytaj_cnc_plik(in, g, job.texts, nullptr, job.params.machine.arc_tolerance);
    }
    // Both branches end with wylicz_skale on the loaded toolpath.
    wylicz_skale(g);
}

void add_toolpath_command(CLI::App& app, CommandBody& run) {
    auto o = std::make_shared<ToolpathOptions>();
    CLI::App* sub = app.add_subcommand(
        "toolpath",
        "Read a toolpath (HPGL for .plt, otherwise G-code), transform it, write it (HPGL for .plt)");
    sub->add_option("IN", o->in, "Toolpath file to read")->required();
    sub->add_option("-o,--output", o->out, "File to write")->required();
    sub->add_option("--range", o->range, "Write the range file of the points A to B (A:B or all)");
    // With expected(1) and TakeAll, each --move takes one value and every occurrence is kept.
    CLI::Option* move = sub->add_option("--move", o->moves, "Move the minimum corner to X,Y,Z")
                            ->expected(1)
                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    CLI::Option* scale = sub->add_option("--scale", o->scales, "Multiply by X,Y,Z about the origin")
                             ->expected(1)
                             ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // The three flags take no value; only their place in the command line matters.
    CLI::Option* invert_x = sub->add_flag("--invert-x")->description("Mirror in X (Invert X)");
    CLI::Option* invert_y = sub->add_flag("--invert-y")->description("Mirror in Y (Invert Y)");
    CLI::Option* centre = sub->add_flag("--centre")->description("Shift by half the size (Wyśrodkuj)");
    sub->callback([&run, o, sub, move, scale, invert_x, invert_y, centre] {
        // The transforms in the order given; all values are checked before the file is read.
        struct Step {
            CLI::Option* what;
            std::array<double, 3> v;
        };
        std::vector<Step> steps;
        std::size_t next_move = 0, next_scale = 0;
        try {
            // parse_order lists each option once per occurrence, in command-line order. For
            // example, --move 1,1,1 --invert-x --move 0,0,0 gives move, invert, move, and
            // next_move picks the first --move text and then the second.
            for (CLI::Option* opt : sub->parse_order()) {
                if (opt == move)
                    steps.push_back({opt, three_numbers("--move", o->moves.at(next_move++))});
                else if (opt == scale)
                    steps.push_back({opt, three_numbers("--scale", o->scales.at(next_scale++))});
                else if (opt == invert_x || opt == invert_y || opt == centre)
                    steps.push_back({opt, {}});
            }
        } catch (const Error& e) {
            // Converted into a CLI11 validation error, so a bad X,Y,Z is reported during parsing,
            // before any file is read.
            throw CLI::ValidationError(e.what());
        }
        run = [o, steps, move, scale, invert_x, invert_y](CliContext& ctx) {
            ctx.load();
            Job& job = ctx.job;
            UiPort& ui = *ctx.ui;
            read_toolpath(job, ui, o->in);
            // The regional decimal separator is passed only to wysrodkuj.
            const char separator = job.regional.decimal_separator;
            // The steps apply one after another, so --scale followed by --move gives a different
            // result from --move followed by --scale.
            for (const Step& s : steps) {
                // Any step that is not a move, a scale or an invert is the centre flag.
                if (s.what == move)
                    move_cnc_to(job.geometry, s.v[0], s.v[1], s.v[2], ui);
                else if (s.what == scale)
                    scale_cnc_to(job.geometry, s.v[0], s.v[1], s.v[2], ui);
                else if (s.what == invert_x)
                    odwr_poziom(job.geometry, ui);
                else if (s.what == invert_y)
                    odwr_pion(job.geometry, ui);
                else
                    wysrodkuj(job.geometry, separator);
            }
            std::optional<ToolpathRange> range;
            // The range is parsed against the point count after all transforms have been applied.
            if (!o->range.empty()) range = parse_toolpath_range(o->range, job.geometry.tabl_cnc.size());
            // Writing and reporting go through write_toolpath_or_report, whose result becomes the
            // exit status.
            return write_toolpath_or_report(job, o->out, range);
        };
    });
}

// Adds mesh-info, where the file's extension alone decides between the STL reader and the XYZ
// reader.
void add_mesh_info_command(CLI::App& app, CommandBody& run) {
    auto in = std::make_shared<std::string>();
    CLI::App* sub = app.add_subcommand("mesh-info",
                                       "Read an STL mesh (.stl, binary or text) or an XYZ point list (other "
                                       "names); print its status and bounds");
    sub->add_option("IN", *in, "STL or XYZ file")->required();
    sub->callback([&run, in] {
        run = [in](CliContext& ctx) {
            ctx.load();
            Geometry& g = ctx.job.geometry;
            std::string status;
            if (has_extension(*in, ".stl")) {
                // The whole STL file is read into memory before it is parsed.
                const std::string bytes = read_file(*in);
                kasuj_skale(g);
                // The STL reader's messages go to a null port, so only its status text is printed.
                NullUiPort quiet;
                status = stl_status_text(wczytaj_stl(bytes, g, quiet));
            } else {
                // Any name that does not end in .stl is read as an XYZ point list.
                g.tabl_plt3d = wczytaj_xyz_plik(*in);
                kasuj_skale(g);
                // After kasuj_skale the bounds are widened by every point; an empty list leaves
                // them as kasuj_skale set them.
                for (const pktstl& p : g.tabl_plt3d) widen_bounds(g.pmin, g.pmax, p);
                status = "Points=" + std::to_string(g.tabl_plt3d.size());
            }
            // Prints two lines: the status, then the bounds text using the regional decimal
            // separator.
            std::cout << status << '\n' << bounds_button_text(g, ctx.job.regional.decimal_separator) << '\n';
            return 0;
        };
    });
}

}  // namespace

// Registers five subcommands: cloud, ply, stl, toolpath and mesh-info.
void add_formats_commands(CLI::App& app, CommandBody& run) {
    add_relief_file_command(app, run, "cloud", "Write the picture's relief as a point cloud (XYZ text)",
                            ReliefFile::cloud);
    add_relief_file_command(app, run, "ply", "Write the picture's relief as an ASCII PLY mesh",
                            ReliefFile::ply);
    add_relief_file_command(app, run, "stl", "Write the picture's relief as a binary STL mesh",
                            ReliefFile::stl);
    add_toolpath_command(app, run);
    add_mesh_info_command(app, run);
}

}  // namespace velkaro::cli
