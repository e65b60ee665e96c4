// The start-up sequence of the main window, as core functions.
#include "core/settings/startup.h"

#include <system_error>

#include "core/model/toolpath_ops.h"
#include "core/settings/settings_file.h"

namespace velkaro {

// Plain string joins with "/". katdane and katcnc both become katgl + "/CNC", the same folder.
void ustaw_katalogi(Folders& f) {
    f.katdane = f.katgl + "/CNC";
    f.katimport = f.katgl + "/import";
    f.katjez = f.katgl + "/lang";
    f.katxyz = f.katgl + "/xyz";
    f.katply = f.katgl + "/ply";
    f.katstl = f.katgl + "/stl";
    f.katplt = f.katgl + "/plt";
    f.katcnc = f.katgl + "/CNC";
}

void katalogi_domyslne(Folders& f) {
    ustaw_katalogi(f);
    // katgl is not in the list, but create_directories makes any missing parents. The error_code
    // overload reports into `ignored` instead of throwing, so one failing folder does not stop the
    // others.
    for (const std::string* dir :
         {&f.katjez, &f.katdane, &f.katimport, &f.katxyz, &f.katply, &f.katstl, &f.katplt, &f.katcnc}) {
        std::error_code ignored;
        std::filesystem::create_directories(*dir, ignored);
    }
}

std::string katalog_programu(const std::filesystem::path& folder) {
    // lexically_normal collapses "." and ".." without touching disk, and trailing separators are
    // dropped: "/opt/prog/./" becomes "/opt/prog".
    std::string s = folder.lexically_normal().generic_string();
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

void stan_poczatkowy(Job& job, const std::filesystem::path& program_folder) {
    job.versja = kVersja;
    job.relief.aktl = 0;
    job.folders.katgl = katalog_programu(program_folder);
    ustaw_katalogi(job.folders);
    // The parameters are reset here and overwritten later by kyv.ini.
    job.params = JobParams{};

    PictureState& pic = job.picture;
    pic.wybrkolor = 0;
    pic.wybrjasn = 0;
    pic.fpkm = 2;
    pic.maxxscrl = 673;
    pic.maxyscrl = 390;

    Geometry& g = job.geometry;
    g.tabltrk.clear();
    g.tabl_cnc.clear();
    g.program = {};
    g.tabl_cnc_tmp.clear();
    g.tabl_plt3d.clear();
    // The revision counters grow rather than reset, marking the three cleared tables as changed.
    ++g.rev.tabltrk;
    ++g.rev.tabl_cnc;
    ++g.rev.tabl_plt3d;
    g.pcg = pkt_cnc{{0, 0, 0}, kTypFeed, 10};
    g.przesun = pktstl{0, 0, 0};
    kasuj_skale(g);
    g.ilm_pp = 4;
}

void form_create(Job& job, UiPort& ui, const std::filesystem::path& program_folder) {
    // stan_poczatkowy comes first because it sets katgl, which the folders derive from.
    // wczytaj_ini comes last, so file values override the defaults and a missing file is written
    // into a folder that exists.
    stan_poczatkowy(job, program_folder);
    katalogi_domyslne(job.folders);
    wczytaj_ini(job, ui);
}

}  // namespace velkaro
