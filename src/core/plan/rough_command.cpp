// The roughing command: surface, plan, program.
#include "core/plan/rough_command.h"

#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

std::string shape_name(const CutterChoice& c, char sep) {
    switch (c.shape) {
        // Flat and `none` both fall through to "flat"; a V shape names its angle with the job's
        // decimal separator.
        case ToolShape::ball:
            return "ball";
        case ToolShape::v:
            return "V " + format_general(c.angle_deg, sep) + " deg";
        case ToolShape::flat:
        case ToolShape::none:
            break;
    }
    return "flat";
}

}  // namespace

std::string rough_file_name(const std::string& naplbmp) {
    const std::string stem = std::filesystem::path(naplbmp).stem().string();
    // A name with no stem, such as an empty one, falls back to "rough.cnc".
    return stem.empty() ? "rough.cnc" : stem + "_rough.cnc";
}

std::vector<std::string> rough_header(const RoughSettings& rs, const RoughPlan& plan, char sep) {
    // Each line starts with a space because the writer prefixes ";".
    return {
        " roughing cutter: " + shape_name(rs.tool, sep) + " " + format_general(rs.tool.diameter, sep) + " mm",
        " layers: " + std::to_string(plan.layers) + " of " + format_general(rs.stepdown, sep) +
            " mm, deepest Z=" + format_general(zaokr(plan.deepest, 3), sep),
        " stepover: " + format_general(zaokr(rs.stepover, 4), sep) + " mm",
        " stock to leave: " + format_general(rs.leave, sep) + " mm",
        " feed: " + std::to_string(rs.feed) + " mm/min, plunge: " + std::to_string(rs.plunge) + " mm/min",
    };
}

RoughResult write_roughing(Job& job, UiPort& ui, const std::filesystem::path& path, Clock clock) {
    RoughResult result;
    // With no picture, it returns before the settings are checked, so `written` stays false.
    if (job.picture.obraz.empty()) return result;
    const RoughSettings rs = rough_settings(job.params);
    const ReliefSurface surface = relief_surface(job, ui);
    result.plan = plan_roughing(surface, rs, ui);
    // This throws before the output file is opened, so an earlier file of that name is untouched.
    if (result.plan.path.moves.empty())
        throw Error("Nothing to rough: with " + format_general(rs.leave, job.regional.decimal_separator) +
                    " mm of stock left, the whole relief lies at or above the stock's top");
    const PlanFileResult file = write_plan_program(
        job, path, rough_header(rs, result.plan, job.regional.decimal_separator), result.plan.path, clock);
    result.written = true;
    result.lines = file.lines;
    result.bytes = file.bytes;
    // The status message and the beep come only after the file has been committed.
    ui.kom(job.texts.txt_zapiswplk + " " + path.string());
    ui.beep();
    return result;
}

}  // namespace velkaro
