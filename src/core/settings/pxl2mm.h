// The main window's millimetres-per-pixel field ("mm/1pxl", Edit39): what typing and leaving do.
#pragma once

#include <string>
#include <string_view>

#include "core/job.h"
#include "core/ui_port.h"

namespace velkaro {

/// What the window shows after an edit of the field.
struct Pxl2mmWynik {
    enum class Tlo { bez_zmian, biale, czerwone };
    Tlo tlo = Tlo::bez_zmian;  ///< the field's background
    bool rozmiar = false;      ///< true: show x_mm and y_mm in the "X mm" and "Y mm" fields
    std::string x_mm, y_mm;    ///< maxx * coile and maxy * coile in the general form
};

/// The relief size texts for the current picture and coile (extended precision, general form
/// with the regional separator).
Pxl2mmWynik rozmiar_rzezby(const Job& job);

/// Edit39Change: `text` parsed with the regional separator; on success coile takes it, the
/// background turns white and the sizes are refreshed; otherwise the background turns red, the
/// status line shows "Błąd (error) txt -> number in pxl2mm" and coile is unchanged.
Pxl2mmWynik edit39_change(Job& job, UiPort& ui, std::string_view text);

/// Edit39Exit: on success coile takes the value (with "Liczba musi być większa od 0" via ui.bl
/// when it is not greater than 0, used all the same) and the sizes are refreshed; otherwise
/// "Wpisz poprawnie liczbę" via ui.bl and nothing changes.
Pxl2mmWynik edit39_exit(Job& job, UiPort& ui, std::string_view text);

}  // namespace velkaro
