// velkaro-cli commands of the picture subsystem: load a picture, apply edits in the order given,
// write the result as BMP.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "core/picture/colour_removal.h"
#include "core/picture/deep_edits.h"
#include "core/picture/picture_load.h"
#include "core/picture/tile.h"
#include "core/picture/tone_filters.h"
#include "core/relief/load_picture.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro::cli {

namespace {

/// One edit as given on the command line: the option and its value ("" for a flag).
struct Edit {
    // The option name as registered, such as "--bw", which step_of matches on.
    std::string name;
    std::string value;
};

struct PictureOptions {
    std::string picture;
    std::string output;
    // Rebuilt by the callback in command-line order, one entry per occurrence.
    std::vector<Edit> edits;
};

/// "R,G,B" with each part 0..255, as a colour 0x00BBGGRR.
std::uint32_t parse_colour(const std::string& text, const std::string& option) {
    // The first two parts end at the next comma after start and the third runs to the end of the
    // text. For example, "255,0,16" gives "255", then "0" from offset 4, then "16" from offset 6.
    // A missing comma, a non-number or a part outside 0..255 throws an Error.
    std::int32_t parts[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = i < 2 ? text.find(',', start) : text.size();
        if (comma == std::string::npos ||
            !parse_int(std::string_view(text).substr(start, comma - start), parts[i]) || parts[i] < 0 ||
            parts[i] > 255)
            throw Error(option + ": expected R,G,B with each part 0..255, not \"" + text + "\"");
        start = comma + 1;
    }
    return rgb(static_cast<std::uint32_t>(parts[0]), static_cast<std::uint32_t>(parts[1]),
               static_cast<std::uint32_t>(parts[2]));
}

using Step = std::function<void(Job&, UiPort&)>;

/// The step of one edit; a value that does not fit the option is an Error.
Step step_of(const Edit& e) {
    // Flags map straight to their functions, with no value to check.
    if (e.name == "--grey") return zamien_na_szary;
    if (e.name == "--negate") return negacja;
    if (e.name == "--sharpen") return wyostrz;
    if (e.name == "--lone") return usun_sam_pix;
    if (e.name == "--remove-grey") return usun_szary;
    if (e.name == "--keep-grey") return usun_oprocz_szary;
    if (e.name == "--bw") {
        std::int32_t t = 0;
        if (!parse_int(e.value, t) || t < 0 || t > 255)
            throw Error("--bw: expected a brightness 0..255, not \"" + e.value + "\"");
        return [t](Job& job, UiPort& ui) { szary2bw(job, ui, static_cast<std::uint8_t>(t)); };
    }
    // Both colour options share the R,G,B parsing. The step puts the colour on the job's picture
    // before the call, with mode 1 for --remove-colour and 2 for --remove-colour-all.
    if (e.name == "--remove-colour" || e.name == "--remove-colour-all") {
        const std::uint32_t colour = parse_colour(e.value, e.name);
        const std::uint8_t tryb = e.name == "--remove-colour" ? 1 : 2;
        return [colour, tryb](Job& job, UiPort& ui) {
            job.picture.wybrkolor = colour;
            usun_wybrany_kolor(job, ui, tryb);
        };
    }
    // Any name not matched above is taken as --tile, because edit_names holds only the registered
    // options. Its value must be up or down, which map to 0 and 1.
    if (e.value != "up" && e.value != "down")
        throw Error("--tile: expected up or down, not \"" + e.value + "\"");
    const int jak = e.value == "up" ? 0 : 1;
    return [jak](Job& job, UiPort& ui) {
        drop_deep(job, ui);
        zamien_w_kafelek(job, jak);
    };
}

}  // namespace

void add_picture_commands(CLI::App& app, CommandBody& run) {
    CLI::App* cmd = app.add_subcommand("picture",
                                       "Load a picture as the program does (saying the bit depth it read: 8, "
                                       "or 16 when the samples are kept), "
                                       "apply edits in the order given, write it as BMP");
    auto options = std::make_shared<PictureOptions>();
    cmd->add_option("PICTURE", options->picture,
                    "Picture file (.bmp, .jpg, .jpeg, .jpe, .jfif, .png, .tif, .tiff, .gif, .wmf, .ico)")
        ->required();
    cmd->add_option("-o,--output", options->output, "BMP file to write")->required()->type_name("OUT.bmp");
    // Maps each option's CLI11 pointer to its name, so the callback can recognise edits in
    // parse_order. The callback copies it by value because this map is local.
    std::map<const CLI::Option*, std::string> edit_names;
    auto flag = [&](const char* name, const char* help) {
        const std::string description(help);
        edit_names[cmd->add_flag(name, description)] = name;
    };
    auto valued = [&](const char* name, const char* type, const char* help) {
        const std::string description(help);
        // With expected(1) and TakeAll, results() keeps every occurrence's value, so "--bw 100
        // --bw 50" keeps both values in order.
        edit_names[cmd->add_option(name, description)
                       ->type_name(type)
                       ->expected(1)
                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)] = name;
    };
    flag("--grey", "Convert to grayscale");
    flag("--negate", "Negation");
    valued("--bw", "T", "Black and white: brightness below T becomes black (255 means 127)");
    flag("--sharpen", "Sharpen");
    flag("--lone", "Remove single pixels");
    flag("--remove-grey", "Delete the gray");
    flag("--keep-grey", "Delete everything except the gray");
    valued("--remove-colour", "R,G,B", "Delete this colour");
    valued("--remove-colour-all", "R,G,B", "Delete this colour in all brightnesses");
    valued("--tile", "up|down", "Raised (up) or pressed (down) tile");

    cmd->callback([cmd, options, edit_names, &run] {
        // Each occurrence of an option, in command-line order, with its own value.
        options->edits.clear();
        std::map<const CLI::Option*, std::size_t> used;
        // parse_order lists an option once for each occurrence. The used counter makes the n-th
        // occurrence take results[n]. For example, "--bw 100 --grey --bw 50" gives (--bw,"100"),
        // (--grey,""), (--bw,"50").
        for (const CLI::Option* opt : cmd->parse_order()) {
            const auto found = edit_names.find(opt);
            if (found == edit_names.end()) continue;
            const std::size_t n = used[opt]++;
            const auto& results = opt->results();
            // Flags expect no value, so their edits carry "".
            const bool has_value = opt->get_expected_min() > 0;
            options->edits.push_back({found->second, has_value && n < results.size() ? results[n] : ""});
        }
        run = [options](CliContext& ctx) {
            std::vector<Step> steps;
            // The steps are built before anything is loaded, so a bad edit value stops the command
            // before any file is read.
            for (const Edit& e : options->edits) steps.push_back(step_of(e));
            ctx.load();
            load_picture(ctx.job, *ctx.ui, options->picture);
            // An empty deep-sample buffer means the picture was read at 8 bits, otherwise at 16.
            std::printf("bit depth %d\n", ctx.job.picture.deep.empty() ? 8 : 16);
            for (const Step& step : steps) step(ctx.job, *ctx.ui);
            zapisz_bmp(ctx.job, options->output);
            return 0;
        };
    });
}

}  // namespace velkaro::cli
