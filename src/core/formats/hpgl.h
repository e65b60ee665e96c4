// HPGL plotter files: the pen-up/pen-down reader and the range writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/model/params.h"
#include "core/model/records.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// What one HPGL command does to the toolpath.
struct PltCommand {
    std::uint8_t pen = 0;         ///< the pen after it: 1 up, 2 down; 0 when it does not set the pen
    std::vector<pkt_cnc> points;  ///< the points it moves through, `typ` 1 (pen up) or 2 (pen down)
};

/// One command (with its closing ";"): "PU" and "PD" set the pen and move through each of their
/// coordinate pairs, "PA" moves through its pairs with the pen `pen` as it is; without pairs they
/// only set the pen. Pairs are whole plotter units (`jednplt` per inch), separated by commas or
/// spaces, converted to millimetres rounded to `ilm_pp` decimals; Z is `z_wysnad` for pen up and
/// `z_maxgleb` for pen down, `f` is `predkpracy`. Any other command does nothing. A command whose
/// values cannot be read, or of an odd number of values, shows "Błędna linia " and the command on
/// `ui` and does nothing; a single value without any separator does nothing silently.
PltCommand p2r(std::string_view zd, std::uint8_t pen, const JobParams& params, std::uint8_t ilm_pp,
               UiPort& ui);

/// The toolpath of the HPGL text `bytes`: every PU/PD/PA point, with the lift and plunge points a
/// mill needs where the pen changes; the pen starts up. Never fails; unusable commands add nothing.
Ttabl_cnc wczytaj_z_plt1(std::string_view bytes, const JobParams& params, std::uint8_t ilm_pp, UiPort& ui);

/// wczytaj_z_plt1 of the file `napl`, read piece by piece; throws Error when it cannot be read.
Ttabl_cnc wczytaj_z_plt1_plik(const std::filesystem::path& napl, const JobParams& params, std::uint8_t ilm_pp,
                              UiPort& ui);

/// The HPGL range file: one "PU"/"PD" line of X and Y in plotter units per point `odp` to `dop`
/// (limited to the points that exist). Returns false, creating no file, for an empty table; throws
/// Error when the file cannot be written (an earlier file stays intact).
bool zapisz_plt(const Ttabl_cnc& table, std::int32_t jednplt, long long odp, long long dop,
                const std::filesystem::path& plik);

}  // namespace velkaro
