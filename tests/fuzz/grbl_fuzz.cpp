// Fuzz target: any bytes as a GRBL settings listing. Reading never crashes; a refused listing
// leaves the profile as it was, and an accepted one gives figures each within its range that,
// listed again, read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/machine/grbl_settings.h"
#include "core/text/error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velkaro;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MachineProfile m;
    try {
        read_grbl_settings(text, m);
    } catch (const Error&) {
        fuzz::check(m == MachineProfile{});
        return 0;
    }
    static constexpr struct {
        int number;
        double MachineProfile::*field;
    } kSettings[] = {{1, &MachineProfile::idle_delay_ms},  {11, &MachineProfile::junction},
                     {12, &MachineProfile::arc_tolerance}, {110, &MachineProfile::rate_x},
                     {111, &MachineProfile::rate_y},       {112, &MachineProfile::rate_z},
                     {120, &MachineProfile::accel_x},      {121, &MachineProfile::accel_y},
                     {122, &MachineProfile::accel_z}};
    std::string listing;
    for (const auto& s : kSettings) {
        fuzz::check(machine_figure_range(s.field).allows(m.*s.field));
        char line[64];
        std::snprintf(line, sizeof line, "$%d=%.17g\r\n", s.number, m.*s.field);
        listing += line;
    }
    MachineProfile again;
    read_grbl_settings(listing, again);
    fuzz::check(again == m);
    return 0;
}
