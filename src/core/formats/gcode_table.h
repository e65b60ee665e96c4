// The toolpath as plain G-code: the table dump and range file writers and the tolerant reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/params.h"
#include "core/model/records.h"
#include "core/model/texts.h"
#include "core/model/toolpath.h"
#include "core/text/error.h"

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

/// A G-code word whose number does not convert, with the line it stands on (from 1; 0 when not
/// known). `what()` is the English message without the file.
class CncWordError : public Error {
  public:
    CncWordError(std::string word, std::uint64_t line);
    const std::string& word() const { return word_; }
    std::uint64_t line() const { return line_; }

  private:
    std::string word_;
    std::uint64_t line_;
};

/// The message for a word error in the file `plik`: `texts.gcode_bad_word` (the English text when
/// no language file set it) with "{file}", "{line}" and "{word}" filled in.
std::string cnc_word_message(const LanguageTexts& texts, const std::string& plik, const CncWordError& e);

/// `zd` with every run of spaces collapsed to one space (tabs are not spaces here).
std::string kaswspac(std::string_view zd);

/// The number after the first `znak` in `zd`: the digits, "-", "," and "." that follow it, either
/// mark being the decimal mark; 0 when `znak` does not occur. Throws CncWordError naming the word
/// (the letter and what follows it up to the next blank or letter) when the collected text is not
/// a number.
float oddajwz(std::string_view zd, char znak);

/// One raw line made ready for oddaj_wspcnc: trimmed, upper-cased, spaces collapsed, comment and
/// block number removed; empty when the line carries nothing the reader uses.
std::string oczysczdcnc(std::string_view zd);

/// Parses one cleaned line; throws like oddajwz.
sxyz oddaj_wspcnc(std::string_view zd);

/// Replaces the toolpath with the points of the G-code text `bytes` (modal coordinates rounded to
/// 4 decimals, `typ` 1 for "M05" lines, 0 otherwise) and widens the bounds over them. A malformed
/// number ends the reading: the points before that line stay in the table and CncWordError is
/// thrown with its line.
void wczytaj_cnc(std::string_view bytes, Geometry& g);

/// wczytaj_cnc of the file `plik`, read piece by piece (memory follows the points kept). A malformed
/// number throws Error with cnc_word_message in the language of `texts`; Error also when the file
/// cannot be opened (the toolpath is then unchanged) or read. When `point_lines` is given it gets
/// the source line (from 1) of every point kept.
void wczytaj_cnc_plik(const std::filesystem::path& plik, Geometry& g, const LanguageTexts& texts = {},
                      std::vector<std::uint32_t>* point_lines = nullptr);

/// Appends one point line without its end: "G00 " for `typ` 1 and 3, "G01 " for every other kind,
/// then "x.. y.. z.." with every coordinate rounded to 4 decimals in the general form with `separator`.
void append_cnc_line(std::string& out, const pkt_cnc& p, char separator);

/// What makes a table dump a program a machine can start: the feed and the safe height.
struct CncProgramFrame {
    std::int32_t predkpracy = 400;  ///< feed of every G01 line, mm/min
    double z_wysnad = 2;            ///< safe height of the approach and the last lift, mm
};

/// The frame of the job's parameters: `predkpracy` and `z_wysnad`.
CncProgramFrame cnc_program_frame(const JobParams& p);

/// The table dump as a program: "G21", "G90", "F" + feed, "G00 Z" + safe height; when the first
/// point lies below it, "G00 x.. y.." above it and that point as a "G01" line; every point as one
/// CR LF line; "G00 Z" + safe height. Returns false, creating no file, for an empty table; throws
/// Error when the file cannot be written (an earlier file stays intact).
bool zapisz_cnc(const Ttabl_cnc& table, const CncProgramFrame& frame, char separator,
                const std::filesystem::path& plik);

/// The range file: the same program of the points `odp` to `dop` (limited to the points that
/// exist; none when `odp` > `dop`, leaving the set-up and the lift).
bool zapisz_cnc(const Ttabl_cnc& table, const CncProgramFrame& frame, long long odp, long long dop,
                char separator, const std::filesystem::path& plik);

}  // namespace velkaro
