// The two descriptions of the help window; the last empty line of each is part of the text.
#include "core/settings/help_text.h"

namespace velkaro {

// Returns a new vector each call. The Polish list has nine lines and the English one seven, so
// callers cannot assume a fixed count.
std::vector<std::string> tekst_pomocy(const std::string& werjez) {
    if (werjez == "pl.lng")
        return {"Program jest przeznaczony do zamiany plików graficznych w formacie BMP",
                "na pliki tekstowe sterowania frezarek numerycznych w formacie g-code.",
                "Program analizuje jasność punktów obrazu i zapisuje ją jako wysokość Z w pliku",
                "g-code.",
                "",
                "W aktualnej wersji program zamienia 1 pixel na 1 krok w osi Y.",
                "W przyszłości program będzie analizował kąt padania światła w obrazie wejściowym.",
                "",
                ""};
    // The first element is two adjacent string literals joined into one line. That is why the
    // English text has one line fewer before its first blank than the Polish text.
    return {
        "The program is designed for changing graphic files in BMP format into text files of numerical "
        "miller operation in g-code format.",
        "The program analyses brightness of image points and saves it as Z value in g-code file.",
        "",
        "In its current version the program changes 1 pixel to 1 step in Y axis.",
        "In the future the program will analyse the angle of incidence in the input image.",
        "",
        ""};
}

}  // namespace velkaro
