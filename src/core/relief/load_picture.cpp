// The open-picture command: decode, swap in the picture, refill the per-pixel table, report.
#include "core/relief/load_picture.h"

#include <new>
#include <optional>
#include <utility>

#include "core/io/big_memory.h"
#include "core/picture/picture_load.h"
#include "core/relief/brightness.h"
#include "core/settings/settings_file.h"
#include "core/text/error.h"

namespace velkaro {

void load_picture(Job& job, UiPort& ui, const std::filesystem::path& plik) {
    std::string note;
    // A table of another size is made present by a second thread while the picture decodes,
    // so that the fill below does not wait for the kernel to clear its pages.
    ZeroedArray<pktobr> fresh;
    std::optional<PrefaultAhead> clearing;
    const PixelTable& table = job.relief.tabl_punktow;
    const auto make_ready = [&](int w, int h) {
        if (!job.relief.keep_pixel_table || (w == table.width() && h == table.height())) return;
        try {
            fresh = ZeroedArray<pktobr>(static_cast<std::size_t>(w) * h);
        } catch (const std::bad_alloc&) {
            return;  // the fill tries again and reports what is short
        }
        const std::size_t bytes = fresh.size() * sizeof(pktobr);
        clearing.emplace(fresh.data(), bytes, bytes);
    };
    DeepSamples deep;
    Bitmap loaded = wczytaj_plik_obrazka(plik, job.folders, &note, make_ready, &deep);
    clearing.reset();
    if (fresh.size() == static_cast<std::size_t>(loaded.width()) * loaded.height())
        job.relief.tabl_punktow.resize(loaded.width(), loaded.height(), std::move(fresh));
    PictureState& pic = job.picture;
    Bitmap before = std::exchange(pic.obraz, std::move(loaded));
    DeepSamples deep_before = std::exchange(pic.deep, std::move(deep));
    const std::int32_t maxx_before = pic.maxx, maxy_before = pic.maxy;
    pic.maxx = pic.obraz.width();
    pic.maxy = pic.obraz.height();
    try {
        wypelnij_tablpkt_obrazkiem(job, ui);
    } catch (const std::bad_alloc&) {
        pic.obraz = std::move(before);
        pic.deep = std::move(deep_before);
        pic.maxx = maxx_before;
        pic.maxy = maxy_before;
        throw Error("Cannot load picture \"" + plik.string() +
                    "\": not enough memory for its per-pixel table");
    }
    note_loaded_picture(job, ui, plik, note);
    if (!pic.deep.empty() && job.params.depth_bits != 16 && !pic.deep_offered) {
        ui.kom(kDeepOffer);
        pic.deep_offered = true;
    }
}

bool wczytajbmp(Job& job, UiPort& ui, const std::filesystem::path& plik) {
    job.picture.naplbmp = plik.string();
    job.folders.katimport = plik.parent_path().string();
    if (!zapisz_ini(job, ui)) return false;
    try {
        load_picture(job, ui, plik);
    } catch (const Error& e) {
        ui.bl(e.what());
        return false;
    }
    return true;
}

}  // namespace velkaro
