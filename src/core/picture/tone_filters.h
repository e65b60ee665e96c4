// Tone filters on the working picture: grey, negative, black and white, sharpening, lone pixels.
#pragma once

#include <cstdint>

#include "core/model/bitmap.h"
#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// Every pixel becomes the grey of its brightness; gauge per row, no events. Nothing happens
/// to an empty picture. Description "Color->Gray W x H" (the displayed size).
void zamien_na_szary(Job& job, UiPort& ui);

/// Inverts red, green and blue of every pixel at once; the gauge is set to 0 of h - 1.
/// Nothing happens to an empty picture. Description "Inversion W x H".
void negacja(Job& job, UiPort& ui);

/// Pixels darker than the threshold (255 means 127) become black, the rest white; gauge and
/// events per row. Nothing happens to an empty picture. Description "Color->BW W x H".
void szary2bw(Job& job, UiPort& ui, std::uint8_t gran_kol_czarny);

/// Brightness 127..249 becomes the grey of b + 5, 6..126 the grey of b - 5; the darkest and
/// lightest pixels keep their colour. Gauge and events per row. Description "Color->BW W x H".
void wyostrz(Job& job, UiPort& ui);

/// True when all eight neighbours of (x, y) are exactly white; a neighbour outside the picture
/// is not white, so an edge pixel is never lone.
bool czy_samotny_niebialy(const Bitmap& imgtmp, int x, int y);

/// Lone non-white pixels become white; events after every pixel, gauge and events per row; the
/// gauge's maximum is left as it was and no description is written. Nothing happens to an
/// empty picture.
void usun_sam_pix(Job& job, UiPort& ui);

}  // namespace velkaro
