// The millimetres-per-pixel field ("mm/1pxl") of the main window: what typing and leaving do.
#pragma once

#include <string>
#include <string_view>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// What the window shows after an edit of the field.
struct Pxl2mmWynik {
    /// Whether the typed text was checked and read as a number; the window marks the field.
    enum class Check { none, number, not_a_number };
    Check check = Check::none;
    bool rozmiar = false;    ///< true: show x_mm and y_mm in the "X mm" and "Y mm" fields
    std::string x_mm, y_mm;  ///< maxx * coile and maxy * coile in the general form
};

/// The relief size texts for the current picture and coile (extended precision, general form
/// with the regional separator).
Pxl2mmWynik rozmiar_rzezby(const Job& job);

/// Typing in the field: `text` parsed with the regional separator; on success coile takes it
/// (check `number`) and the sizes are refreshed; otherwise (check `not_a_number`) the status
/// line shows "Błąd (error) txt -> number in pxl2mm" and coile is unchanged.
Pxl2mmWynik pixel_size_typed(Job& job, UiPort& ui, std::string_view text);

/// Leaving the field: on success coile takes the value (with "Liczba musi być większa od 0" via ui.bl
/// when it is not greater than 0, used all the same) and the sizes are refreshed; otherwise
/// "Wpisz poprawnie liczbę" via ui.bl and nothing changes.
Pxl2mmWynik pixel_size_left(Job& job, UiPort& ui, std::string_view text);

}  // namespace velkaro
