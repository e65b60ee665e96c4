// Each listing line is "$<number>=<value>", optionally followed by a comment in parentheses.
#include "core/machine/grbl_settings.h"

#include <charconv>
#include <string>

#include "core/formats/text_scan.h"
#include "core/io/file_io.h"
#include "core/text/error.h"

namespace velkaro {

namespace {

// The profile's field behind setting `number`, or none.
double MachineProfile::*field(int number) {
    // Each setting number the profile uses gets its member pointer, so $110 writes rate_x; any
    // other number, such as $13, gives nullptr and its line is skipped.
    switch (number) {
        case 1:
            return &MachineProfile::idle_delay_ms;
        case 11:
            return &MachineProfile::junction;
        case 12:
            return &MachineProfile::arc_tolerance;
        case 110:
            return &MachineProfile::rate_x;
        case 111:
            return &MachineProfile::rate_y;
        case 112:
            return &MachineProfile::rate_z;
        case 120:
            return &MachineProfile::accel_x;
        case 121:
            return &MachineProfile::accel_y;
        case 122:
            return &MachineProfile::accel_z;
        default:
            return nullptr;
    }
}

}  // namespace

void read_grbl_settings(std::string_view text, MachineProfile& machine) {
    // Works on a copy so that a throw on a later line leaves `machine` as it was; the copy
    // replaces it only after every line has been read.
    MachineProfile read = machine;
    std::size_t line_number = 0;
    for_each_line(text, [&](std::string_view raw) {
        // Skipped lines are counted too, so the number in an error message is the line's place in
        // the listing.
        ++line_number;
        const std::string_view line = trim_view(raw);
        // Lines such as "ok" or a blank line are skipped.
        if (line.size() < 2 || line[0] != '$') return true;
        int number = 0;
        const auto [after, ec] = std::from_chars(line.data() + 1, line.data() + line.size(), number);
        // A line like "$$", or a number not followed directly by '=', is skipped rather than
        // reported.
        if (ec != std::errc() || after == line.data() + line.size() || *after != '=') return true;
        double MachineProfile::*target = field(number);
        if (!target) return true;
        // For "$110=5000.000 (x max rate, mm/min)" the value is cut at '(' and trimmed to
        // "5000.000".
        std::string_view value = line.substr(static_cast<std::size_t>(after - line.data()) + 1);
        const std::size_t comment = value.find('(');
        if (comment != std::string_view::npos) value = value.substr(0, comment);
        value = trim_view(value);
        double v = 0;
        const auto [end, verr] = std::from_chars(value.data(), value.data() + value.size(), v);
        const MachineFigureRange range = machine_figure_range(target);
        // The whole value must parse: "300ms" stops at 'm' and an empty value fails, so both
        // throw, as does a number outside the setting's range.
        if (verr != std::errc() || end != value.data() + value.size() || !range.allows(v))
            throw Error("line " + std::to_string(line_number) + ": $" + std::to_string(number) + "='" +
                        std::string(value) + "' is not a valid " + range.words);
        // A setting listed twice keeps its last value.
        read.*target = v;
        return true;
    });
    machine = read;
}

void read_grbl_settings_file(const std::filesystem::path& path, MachineProfile& machine) {
    const std::string text = read_file(path);
    try {
        read_grbl_settings(text, machine);
    } catch (const Error& e) {
        throw Error(path.string() + ": " + e.what());
    }
}

}  // namespace velkaro
