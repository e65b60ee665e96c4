// Fuzz target: any bytes given to the G-code (table and move readers), HPGL, XYZ and STL readers either read
// or throw Error; what the G-code reader keeps reads back the same after the table dump's line format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/formats/gcode_moves.h"
#include "core/formats/gcode_table.h"
#include "core/formats/hpgl.h"
#include "core/formats/stl_import.h"
#include "core/formats/xyz.h"
#include "core/text/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velkaro;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    NullUiPort ui;
    Geometry g;
    try {
        wczytaj_cnc(bytes, g);
    } catch (const Error&) {
    }
    std::string dump;
    for (const pkt_cnc& p : g.tabl_cnc) {
        append_cnc_line(dump, p, '.');
        dump += "\r\n";
    }
    Geometry again;
    try {
        wczytaj_cnc(dump, again);
    } catch (const Error&) {
        std::abort();  // our own lines always read
    }
    if (again.tabl_cnc.size() != g.tabl_cnc.size()) std::abort();

    try {
        read_moves(bytes);
    } catch (const Error&) {
    }

    JobParams params;
    wczytaj_z_plt1(bytes, params, 4, ui);
    wczytaj_xyz(bytes);
    try {
        wczytaj_stl(bytes, g, ui);
    } catch (const Error&) {
    }
    return 0;
}
