// XYZ point lists: one point per line, the separator and decimal mark found by a first look.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/model/records.h"

namespace velkaro {

/// One line's result: the point and whether the line gave one.
struct twyn_p3d {
    pktstl p;
    bool czy_ok = false;
};

/// The separator and decimal character of a file.
struct XyzMarks {
    char zn_rozdz = ' ';
    char zn_dzies = '.';
};

/// The number of occurrences of `zn` in `zd`.
int ile_znakow(std::string_view zd, char zn);

/// Decides the marks from at most the first 10 lines: 3 commas make "," the decimal character,
/// 3 full stops ".", 2 spaces make the separator a space, 2 commas ","; the last matching line
/// decides each rule.
XyzMarks xyz_marks(std::string_view bytes);

/// Reads one line (spaces already collapsed): digits, "-" and the decimal character build the
/// numbers, the separator moves to the next one, other characters are dropped; the first three
/// numbers are the point, anything after the third separator is ignored.
twyn_p3d oddaj_wspxyz(std::string_view zd, char zn_rozdz, char zn_dzies);

/// Every point of the XYZ text `bytes`, in file order; lines that give no point are skipped.
ttabl_plt3d wczytaj_xyz(std::string_view bytes);

/// wczytaj_xyz of the file `plik`, read piece by piece; throws Error when it cannot be read.
ttabl_plt3d wczytaj_xyz_plik(const std::filesystem::path& plik);

}  // namespace velkaro
