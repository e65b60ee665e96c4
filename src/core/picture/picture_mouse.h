// What a left click on the picture does: rub out, draw with the selected colour, or read a colour.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// The brush radius in pixels: trunc(srfreza / coile / 2), held within +-1000000 (0 when it is
/// not a number).
std::int32_t promien_pedzla(const JobParams& p);

/// Paints one brush shape at (x, y): with `czyuwzgl_frez` 1 the filled ellipse in the box
/// (x - r, y - r) to (x + r, y + r), otherwise the 2 x 2 square of columns x - 1, x and rows
/// y - 1, y. Pixels outside the picture are left alone.
void maluj_pedzlem(Job& job, int x, int y, std::uint32_t colour);

/// Reads the colour at (x, y) into `wybrkolor` and `wybrjasn` and shows it on the status line
/// and in the description field.
void pobierz_kolor(Job& job, UiPort& ui, int x, int y);

/// The description text of colour `c` (red, green and blue, brightness and their quotients);
/// `separator` is the decimal separator.
std::string opis_koloru(std::uint32_t c, char separator);

/// A left click at picture pixel (x, y): by `fpkm` 0 rubs out (white), 1 draws with `wybrkolor`,
/// 2 reads the colour. Other modes do nothing.
void klik_na_obrazku(Job& job, UiPort& ui, int x, int y);

}  // namespace velkaro
