// The picture view's size: 1:1, zoom by half, wheel and keypad steps, MAX and OPT, and the
// mapping of a click on the stretched view back to a picture pixel. The bitmap is never touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// The picture control's width and height in pixels.
struct RozmiarWidoku {
    std::int32_t w = 0;
    std::int32_t h = 0;
    bool operator==(const RozmiarWidoku&) const = default;
};

/// The largest side a zoom step gives; repeated zooming stops there instead of overflowing.
inline constexpr std::int32_t kNajwiekszyWidok = 100000;

/// Zoom in: each side grows by Nearest(side × 0.5), halves to even. Sides stay in 1..kNajwiekszyWidok.
RozmiarWidoku powieksz(RozmiarWidoku r);
/// Zoom out: each side shrinks by Nearest(side × 0.5); never below 1.
RozmiarWidoku pomniejsz(RozmiarWidoku r);
/// A wheel turn: away from the user (delta > 0) grows by 10 % (1 % with Shift alone), any other
/// delta shrinks by the same share; each side Nearest(side ± side × step), at least 1.
RozmiarWidoku kolko(RozmiarWidoku r, int delta, bool tylko_shift);
/// Keypad "+" grows both sides by 10 pixels, "-" shrinks them by 10, never below 1.
RozmiarWidoku klawisz(RozmiarWidoku r, bool plus);

/// A computed view size with the status texts written on the way (the last one stays).
struct Dopasowanie {
    RozmiarWidoku rozmiar;
    std::vector<std::string> statusy;
};

/// MAX: the picture bx × by scaled with its proportions so that its height meets my (landscape)
/// or its width meets mx (portrait, square). Sides at least 1.
Dopasowanie maxymalizuj(std::int32_t mx, std::int32_t my, std::int32_t bx, std::int32_t by);

/// OPT: the control size for a window mx × my and a picture bx × by by cases A1 to C2, with their
/// status texts; reals written with `separator`. Each side at least 1 (cases B1 and B2 can give
/// less for a long narrow picture).
Dopasowanie obloknowysw(std::int32_t mx, std::int32_t my, std::int32_t bx, std::int32_t by, char separator);

/// The picture pixel under a click at (x, y) on a control of `widok`: (floor(x · bx / W),
/// floor(y · by / H)) for a picture of bx × by.
struct PikselObrazu {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PikselObrazu&) const = default;
};
PikselObrazu piksel_pod_myszka(std::int32_t x, std::int32_t y, RozmiarWidoku widok, std::int32_t bx,
                               std::int32_t by);

/// The view's size now: job.picture.view_width × view_height.
RozmiarWidoku rozmiar_widoku(const PictureState& picture);

/// skala11: the view at the bitmap's own size; e_opis "1:1 W x H".
void skala11(Job& job, UiPort& ui);
/// Zoom in or out by half; e_opis "+ W x H" or "- W x H".
void zmien_o_polowe(Job& job, UiPort& ui, bool powiekszenie);
/// maxymalizuj with maxxscrl × maxyscrl; its status text, e_opis "MAX W x H".
void maxymalizuj(Job& job, UiPort& ui);
/// optymalizuj: obloknowysw with maxxscrl × maxyscrl; its status texts, e_opis "OPT W x H".
void optymalizuj(Job& job, UiPort& ui);

}  // namespace velkaro
