// Loading a picture file into the working picture (the open command after its dialog) and
// saving the working picture as BMP.
#include "core/picture/picture_load.h"

#include <cmath>
#include <new>
#include <system_error>

#include "core/io/file_io.h"
#include "core/io/output_file.h"
#include "core/picture/bmp.h"
#include "core/picture/picture_decode.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {
namespace {

/// The decimal integer of trunc(v); a value beyond the 64-bit range is written in the general form.
std::string trunc_text(long double v, char separator) {
    if (std::isfinite(v) && std::fabs(v) < 9.2e18L)
        return std::to_string(static_cast<std::int64_t>(std::trunc(v)));
    return format_general(static_cast<double>(v), separator);
}

/// trunc(v) as a 32-bit integer, 0 when it does not fit (a zero `coile` gives an infinite step).
std::int32_t trunc_int32(long double v) {
    if (!std::isfinite(v) || std::fabs(v) >= 2147483648.0L) return 0;
    return static_cast<std::int32_t>(std::trunc(v));
}

std::string quoted(const std::filesystem::path& p) {
    return "\"" + p.string() + "\"";
}

}  // namespace

Bitmap wczytaj_plik_obrazka(const std::filesystem::path& plik, const Folders& folders, std::string* note,
                            const SizeSeen& size_seen, DeepSamples* deep) {
    const PictureKind kind = picture_kind(plik);
    if (kind == PictureKind::unknown)
        throw Error("Cannot load picture " + quoted(plik) + ": " + kUnsupportedPicture);
    const std::filesystem::path tmp = std::filesystem::path(folders.katgl) / "tmp";
    std::error_code ec;
    std::filesystem::create_directories(tmp, ec);
    if (ec) throw Error("Cannot create the folder " + quoted(tmp) + ": " + ec.message());

    // The durable copy of the picture loaded before is finished first, so that it cannot
    // replace this one's; its failure no longer matters, as this load writes a new copy.
    try {
        wait_background_commits();
    } catch (const Error&) {
    }
    const std::string bytes = read_file(plik);
    Bitmap picture;
    try {
        picture = decode_picture(bytes, kind, note, size_seen, deep);
    } catch (const Error& e) {
        throw Error("Cannot load picture " + quoted(plik) + ": " + e.what());
    } catch (const std::bad_alloc&) {
        throw Error("Cannot load picture " + quoted(plik) + ": not enough memory for a picture this large");
    }
    if (kind != PictureKind::bmp) write_bmp_in_background(picture, tmp / "tmp.bmp");
    return picture;
}

std::string info_pict(const Job& job) {
    const Bitmap& b = job.picture.obraz;
    return "[" + std::to_string(b.width()) + " x " + std::to_string(b.height()) + " pix, 32 bit]";
}

bool czy_wcztany_obr(const Job& job) {
    return job.picture.obraz.width() > 0;
}

void note_loaded_picture(Job& job, UiPort& ui, const std::filesystem::path& plik, const std::string& note) {
    PictureState& pic = job.picture;
    pic.naplbmp = plik.string();
    const JobParams& p = job.params;
    const char sep = job.regional.decimal_separator;
    pic.ycoile = trunc_int32(static_cast<long double>(p.skoky) / p.coile);
    pic.view_width = pic.maxx;
    pic.view_height = pic.maxy;
    ui.kom(pic.naplbmp + " x=" + std::to_string(pic.maxx) + " y=" + std::to_string(pic.maxy) +
           " x=" + trunc_text(static_cast<long double>(pic.maxx) * p.coile, sep) +
           " y=" + trunc_text(static_cast<long double>(pic.maxy) * p.coile, sep) + " Y step " +
           std::to_string(pic.ycoile));
    if (!note.empty()) ui.kom(note);
    job.folders.katimport = plik.parent_path().string();
    const std::string name = plik.filename().string();
    ui.e_opis("File: " + name + " " + info_pict(job));
    pic.caption = "Velkaro " + job.versja + " file:" + name + " " + info_pict(job);
}

std::string proponowana_nazwa_bmp(const Job& job) {
    return job.picture.naplbmp + "n.bmp";
}

void zapisz_bmp(const Job& job, const std::filesystem::path& plik) {
    write_bmp(job.picture.obraz, plik);
}

}  // namespace velkaro
