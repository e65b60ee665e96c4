// Loading a picture file into the working picture (the open command after its dialog) and
// saving the working picture as BMP.
#pragma once

#include <filesystem>
#include <string>

#include "core/model/bitmap.h"
#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/picture/picture_decode.h"

namespace velkaro {

/// Decodes `plik` by its lower-cased extension. Makes sure the folder "tmp" under folders.katgl
/// exists and, for every kind but BMP, writes the decoded picture there as "tmp.bmp" (atomically;
/// its sync and rename finish in the background, see write_bmp_in_background, after those of the
/// copy of the picture loaded before, whose failure is then dropped).
/// Throws Error naming the file and what is wrong; an unknown extension names the supported kinds.
/// `note` (when given) receives a status text the decoder adds, such as a metafile scaled down.
/// `size_seen` and `deep` are passed to decode_picture.
Bitmap wczytaj_plik_obrazka(const std::filesystem::path& plik, const Folders& folders,
                            std::string* note = nullptr, const SizeSeen& size_seen = {},
                            DeepSamples* deep = nullptr);

/// "[W x H pix, 32 bit]" for the working picture.
std::string info_pict(const Job& job);

/// True when the working picture is wider than 0 pixels: the editing commands look available.
bool czy_wcztany_obr(const Job& job);

/// Records `plik` as the working picture just loaded (its sizes already set): path, Y step,
/// status line (then the decoder's `note`, if any), description field, caption, view at 1:1,
/// import folder.
void note_loaded_picture(Job& job, UiPort& ui, const std::filesystem::path& plik, const std::string& note);

/// The name the save command proposes: the picture's path with "n.bmp" appended ("n.bmp" alone
/// before any picture was opened).
std::string proponowana_nazwa_bmp(const Job& job);

/// The save command after its dialog: writes the working picture, with all edits, as BMP.
/// Throws Error naming the file.
void zapisz_bmp(const Job& job, const std::filesystem::path& plik);

}  // namespace velkaro
