// The toolpath as plain G-code: the table dump and range file writers and the tolerant reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/records.h"
#include "core/model/toolpath.h"

namespace velkaro {

/// One parsed G-code line.
struct sxyz {
    pktstl p;                                       ///< values after X, Y, Z (0 where absent)
    std::string pol;                                ///< "M03", "M05", "G00", "G01" or empty
    bool czyx = false, czyy = false, czyz = false;  ///< the line gave X, Y, Z
    bool czyr = false;                              ///< the line yields a point
    bool czyf = false;                              ///< the line holds an F word
    std::int32_t F = 0;                             ///< the F value rounded half to even (read, never stored)
};

/// `zd` with every run of spaces collapsed to one space (tabs are not spaces here).
std::string kaswspac(std::string_view zd);

/// The number after the first `znak` in `zd`: the digits, "-", "," and "." that follow it, either
/// mark being the decimal mark; 0 when `znak` does not occur. Throws Error
/// "'text' is not a valid floating point value" when the collected text is not a number.
float oddajwz(std::string_view zd, char znak);

/// One raw line made ready for oddaj_wspcnc: trimmed, upper-cased, spaces collapsed, comment and
/// block number removed; empty when the line carries nothing the reader uses.
std::string oczysczdcnc(std::string_view zd);

/// Parses one cleaned line; throws like oddajwz.
sxyz oddaj_wspcnc(std::string_view zd);

/// Replaces the toolpath with the points of the G-code text `bytes` (modal coordinates rounded to
/// 4 decimals, `typ` 1 for "M05" lines, 0 otherwise) and widens the bounds over them. A malformed
/// number ends the reading: the points before that line stay in the table and Error is thrown.
void wczytaj_cnc(std::string_view bytes, Geometry& g);

/// wczytaj_cnc of the file `plik`, read piece by piece (memory follows the points kept). Throws
/// Error also when the file cannot be opened (the toolpath is then unchanged) or read. When
/// `point_lines` is given it gets the source line (from 1) of every point kept.
void wczytaj_cnc_plik(const std::filesystem::path& plik, Geometry& g,
                      std::vector<std::uint32_t>* point_lines = nullptr);

/// Appends one point line without its end: "G00 "/"G01 " by `typ`, then "x.. y.. z.." with every
/// coordinate rounded to 4 decimals in the general form with `separator`.
void append_cnc_line(std::string& out, const pkt_cnc& p, char separator);

/// The table dump: every point as one CR LF line. Returns false, creating no file, for an empty
/// table; throws Error when the file cannot be written (an earlier file stays intact).
bool zapisz_cnc(const Ttabl_cnc& table, char separator, const std::filesystem::path& plik);

/// The range file: "F" and `predkpracy`, then the points `odp` to `dop` (limited to the points
/// that exist; none when `odp` > `dop`). Returns false, creating no file, for an empty table;
/// throws Error when the file cannot be written.
bool zapisz_cnc(const Ttabl_cnc& table, std::int32_t predkpracy, long long odp, long long dop, char separator,
                const std::filesystem::path& plik);

}  // namespace velkaro
