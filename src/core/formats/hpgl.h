// HPGL plotter files: the pen-up/pen-down reader and the range writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/model/params.h"
#include "core/model/records.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// One command (with its closing ";") as a point: `typ` 1 for "PU", 2 for "PD" with one whole
/// coordinate pair in plotter units (`jednplt` per inch) converted to millimetres and rounded to
/// `ilm_pp` decimals, Z `z_wysnad` or `z_maxgleb`, `f` `predkpracy`; `typ` 0 for any other command.
/// A PU/PD command whose numbers cannot be read shows "Błędna linia " and the command on `ui`.
pkt_cnc p2r(std::string_view zd, const JobParams& params, std::uint8_t ilm_pp, UiPort& ui);

/// The toolpath of the HPGL text `bytes`: every PU/PD point, with the lift and plunge points a
/// mill needs where the pen changes. Never fails; unusable commands add nothing.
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
