// Whitening pixels by colour: greys, everything but greys, or the selected colour.
#pragma once

#include <cstdint>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// Every grey pixel (red = green = blue, black and white included) becomes white.
void usun_szary(Job& job, UiPort& ui);

/// Every pixel that is not grey becomes white.
void usun_oprocz_szary(Job& job, UiPort& ui);

/// `tryb` 1: pixels equal to `wybrkolor` become white. `tryb` 2: so do pixels whose quotients
/// 255 / component all lie within 0.4 of the selected colour's (a component of 0 matches only
/// exactly). Any other `tryb` changes no pixel.
void usun_wybrany_kolor(Job& job, UiPort& ui, std::uint8_t tryb);

/// The test of usun_wybrany_kolor(2) for one pixel.
bool ten_sam_kolor_w_innej_jasnosci(std::uint32_t wybrany, std::uint32_t kolor);

}  // namespace velkaro
