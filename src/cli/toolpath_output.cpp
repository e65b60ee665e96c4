// The toolpath writers chosen by the output file's extension.
#include "cli/toolpath_output.h"

#include <charconv>
#include <iostream>

#include "core/formats/gcode_table.h"
#include "core/formats/hpgl.h"
#include "core/text/error.h"

namespace velkaro::cli {

namespace {

// Only ASCII capitals are lowered, so ".PLT" and ".Plt" both choose HPGL.
bool is_plt(const std::filesystem::path& out) {
    std::string ext = out.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".plt";
}

bool parse_index(std::string_view text, long long& value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text fails, and so does text with anything after the digits, such as "3x"; from_chars
    // accepts a leading '-' but not '+' or blanks.
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

ToolpathRange parse_toolpath_range(std::string_view text, std::size_t points) {
    // "all" gives 0 to points - 1, which is 0 to -1 for an empty toolpath.
    if (text == "all") return {0, static_cast<long long>(points) - 1};
    const std::size_t colon = text.find(':');
    ToolpathRange r;
    // Both sides must be whole numbers, so "5:" and ":5" throw; the values are not checked against
    // `points` here.
    if (colon == std::string_view::npos || !parse_index(text.substr(0, colon), r.start) ||
        !parse_index(text.substr(colon + 1), r.end))
        throw Error("--range: '" + std::string(text) + "' is not A:B (two whole numbers) or all");
    return r;
}

bool write_toolpath_file(const Job& job, const std::filesystem::path& out,
                         const std::optional<ToolpathRange>& range) {
    const Ttabl_cnc& table = job.geometry.tabl_cnc;
    if (is_plt(out)) {
        // Without a range, the PLT file gets indices 0 to size - 1.
        const ToolpathRange r = range.value_or(ToolpathRange{0, static_cast<long long>(table.size()) - 1});
        return zapisz_plt(table, job.params.jednplt, r.start, r.end, out);
    }
    const char separator = job.regional.decimal_separator;
    const CncProgramFrame frame = cnc_program_frame(job.params);
    // With a range the overload given the start and end writes the G-code range file; without one
    // the table is dumped whole.
    if (range) return zapisz_cnc(table, frame, range->start, range->end, separator, out);
    return zapisz_cnc(table, frame, separator, out);
}

int write_toolpath_or_report(const Job& job, const std::filesystem::path& out,
                             const std::optional<ToolpathRange>& range) {
    try {
        // An empty toolpath is reported, but the command still succeeds with 0.
        if (!write_toolpath_file(job, out, range)) {
            std::cerr << "The toolpath is empty; no file written to " << out.string() << '\n';
            return 0;
        }
    } catch (const Error& e) {
        // Only Error is turned into exit code 1; any other exception passes on to the caller.
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace velkaro::cli
