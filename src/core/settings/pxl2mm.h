// The millimetres-per-pixel field ("mm/1pxl") of the main window: what typing and leaving do.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// What the window shows after an edit of the field.
struct Pxl2mmWynik {
    /// Whether the typed text was checked and read as a number; the window marks the field.
    enum class Check { none, number, not_a_number, not_positive, too_large };
    Check check = Check::none;
    bool rozmiar = false;              ///< true: show x_mm and y_mm in the "X mm" and "Y mm" fields
    std::string x_mm, y_mm;            ///< maxx * coile and maxy * coile in the general form
    std::optional<std::string> tekst;  ///< the text the field shows again: the value it kept
};

/// The relief size texts for the current picture and coile (extended precision, general form
/// with the regional separator).
Pxl2mmWynik rozmiar_rzezby(const Job& job);

/// Typing in the field: `text` parsed with the regional separator; a number greater than 0 and at
/// most kCoileMax becomes coile (check `number`) and the sizes are refreshed; a number of 0 or less
/// or above kCoileMax leaves coile unchanged (check `not_positive` or `too_large`, nothing shown
/// while the user may still be typing); any other
/// text shows "Błąd (error) txt -> number in pxl2mm" on the status line and leaves coile unchanged
/// (check `not_a_number`).
Pxl2mmWynik pixel_size_typed(Job& job, UiPort& ui, std::string_view text);

/// Leaving the field: a number greater than 0 and at most kCoileMax becomes coile and the sizes are
/// refreshed; a number of 0 or less shows the language text number_above_0 ("Liczba musi być
/// większa od 0"), one above kCoileMax coile_too_large, via ui.bl, keeps coile and gives its text
/// back for the field (every move of a relief would otherwise land on X0 Y0); any other text shows
/// "Wpisz poprawnie liczbę" via ui.bl and changes nothing.
Pxl2mmWynik pixel_size_left(Job& job, UiPort& ui, std::string_view text);

}  // namespace velkaro
