// Proposed export names and the folder rules of the export dialogs.
#include "core/formats/export_names.h"

#include "core/formats/text_scan.h"

namespace velkaro {

namespace {

std::string_view file_name_part(std::string_view path) {
    // Only '/' separates folders, so "pic/kot.bmp" gives "kot.bmp".
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::filesystem::path& chosen) {
    // A chosen path with no folder part gives an empty string.
    return chosen.parent_path().string();
}

}  // namespace

std::string proposed_export_name(std::string_view naplbmp, std::string_view ext) {
    const std::string_view name = file_name_part(naplbmp);
    const std::size_t dot = name.rfind('.');
    // Here no dot is added: "kot" and "cnc" give just "cnc".
    if (dot == std::string_view::npos) return std::string(ext);
    // The extension's first occurrence may lie in a folder name before the file name.
    const std::size_t first = naplbmp.find(name.substr(dot));
    std::string result(naplbmp.substr(0, first + 1));
    result += ext;
    // For "pic/kot.bmp" and "cnc", the search for ".bmp" finds 7, the prefix "pic/kot." gets
    // "cnc", and reducing to the file-name part gives "kot.cnc".
    return std::string(file_name_part(result));
}

std::string proposed_range_name(std::string_view naplbmp, std::string_view edit1, std::string_view ext) {
    const std::string suffix = "." + std::string(ext);
    std::string name;
    // A naplbmp of only blanks counts as empty and falls to edit1.
    if (!trim_view(naplbmp).empty()) {
        // Not the whole program's name, which a range would overwrite with one click.
        name = proposed_export_name(naplbmp, ext);
        // The extension is taken off first so "_range" comes before it: "kot.cnc" becomes "kot",
        // then "kot_range", then "kot_range.cnc".
        if (name.ends_with(suffix)) name.resize(name.size() - suffix.size());
        name += "_range";
    } else {
        name = edit1;
        // Only ASCII capitals are lowered.
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // An edit1 of "Part.CNC" lowers to "part.cnc" and gets no second ".cnc".
    if (!name.ends_with(suffix)) name += suffix;
    return name;
}

const std::string& export_folder(const Folders& folders, ExportKind kind) {
    switch (kind) {
        case ExportKind::chmura:
            return folders.katxyz;
        case ExportKind::ply:
            return folders.katply;
        case ExportKind::stl:
            return folders.katstl;
        case ExportKind::cnc:
            return folders.katdane;
        case ExportKind::zakres_cnc:
            return folders.katcnc;
        case ExportKind::zakres_plt:
            return folders.katplt;
    }
    // This is reached only for a value outside the enumerators, which then opens in katdane.
    return folders.katdane;
}

bool folders_before_export(Folders& folders, ExportKind kind, const std::filesystem::path& chosen) {
    // Only PLY and STL change a folder before writing; every other kind changes nothing here and
    // asks for no save.
    if (kind == ExportKind::ply)
        folders.katply = folder_of(chosen);
    else if (kind == ExportKind::stl)
        folders.katstl = folder_of(chosen);
    else
        return false;
    return true;
}

bool folders_after_export(Folders& folders, ExportKind kind, const std::filesystem::path& chosen) {
    switch (kind) {
        case ExportKind::chmura:
        case ExportKind::ply:
        case ExportKind::stl:
            // All three cloud exports move katxyz without asking for a save; PLY and STL had their
            // own folder saved in folders_before_export.
            folders.katxyz = folder_of(chosen);
            return false;
        case ExportKind::cnc:
            return false;
        case ExportKind::zakres_cnc:
        case ExportKind::zakres_plt:
            // The range exports record the folder in katdane and ask for the settings to be saved
            // at once.
            folders.katdane = folder_of(chosen);
            return true;
    }
    return false;
}

}  // namespace velkaro
