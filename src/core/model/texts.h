// The texts a language file replaces: the txt_... fields and every caption and hint by target name.
#pragma once

#include <map>
#include <string>

namespace velkaro {

/// The 26 text fields that writers put into comments and status texts, plus the window captions
/// and hints keyed by their control's name ("Plik1", "Image13.hint", "TForm1", ...).
struct LanguageTexts {
    std::string txt_zrodlo, txt_wielkosc, txt_srednfreza, txt_strategy, txt_white, txt_black,
        txt_najjasniejszy, txt_najciemniejszy, txt_frame, txt_lenght, txt_zapiswplk, txt_generating,
        txt_chmurap, txt_step, txt_cutter, txt_depth, txt_distance, txt_genernrl, txt_yes, txt_no,
        txt_decimal, txt_kropka, txt_przecinek, txt_feedrate, txt_testjas, txt_przebieg;
    std::string txt_machining_time = "Machining time \u2248";  ///< label of the estimate's line
    /// The relief's note when its start codes hold no M3 or M4.
    std::string txt_no_spindle =
        "Note: the start codes hold no M3 or M4, so the program does not start the spindle";
    std::map<std::string, std::string> captions;
    /// The message of a G-code word without a valid number, with "{file}", "{line}" and "{word}";
    /// empty until a language file is loaded (kGcodeBadWordEn is used then).
    std::string gcode_bad_word;
};

inline constexpr const char* kGcodeBadWordEn =
    "{file}, line {line}: the word \"{word}\" is not a valid number";

}  // namespace velkaro
