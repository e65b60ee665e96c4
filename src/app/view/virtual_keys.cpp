// Toolkit key numbers to virtual-key codes: letters and digits keep their ASCII code, the rest
// come from a table.
#include "app/view/virtual_keys.h"

#include <Qt>
#include <utility>

namespace velkaro::app {

int virtual_key(int qt_key) {
    // Qt numbers A to Z and 0 to 9 with their ASCII codes (Key_A is 65, Key_0 is 48), and these
    // are also their virtual-key codes.
    if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) || (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9))
        return qt_key;
    // F1 to F24 map onto 112 to 135 in order: F5 gives 112 + 4 = 116.
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 112 + (qt_key - Qt::Key_F1);
    // Some keys share a code: Tab and Backtab give 9, Return and Enter give 13, and Equal and Plus
    // give 187.
    static constexpr std::pair<int, int> kTable[] = {
        {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},           {Qt::Key_Backtab, 9},
        {Qt::Key_Return, 13},        {Qt::Key_Enter, 13},        {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},       {Qt::Key_Alt, 18},          {Qt::Key_Pause, 19},
        {Qt::Key_CapsLock, 20},      {Qt::Key_Escape, 27},       {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},        {Qt::Key_PageDown, 34},     {Qt::Key_End, 35},
        {Qt::Key_Home, 36},          {Qt::Key_Left, 37},         {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},         {Qt::Key_Down, 40},         {Qt::Key_Print, 44},
        {Qt::Key_Insert, 45},        {Qt::Key_Delete, 46},       {Qt::Key_Meta, 91},
        {Qt::Key_Menu, 93},          {Qt::Key_NumLock, 144},     {Qt::Key_ScrollLock, 145},
        {Qt::Key_Semicolon, 186},    {Qt::Key_Equal, 187},       {Qt::Key_Comma, 188},
        {Qt::Key_Minus, 189},        {Qt::Key_Period, 190},      {Qt::Key_Slash, 191},
        {Qt::Key_QuoteLeft, 192},    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},
        {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},  {Qt::Key_Plus, 187},
    };
    // A linear search in which the first pair whose key matches gives the code; a key found in no
    // pair falls through to 0.
    for (const auto& [key, code] : kTable)
        if (key == qt_key) return code;
    return 0;
}

}  // namespace velkaro::app
