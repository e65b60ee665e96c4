// The list of the core's messages with their language keys, and finding a message in a text.
#include "core/settings/message_texts.h"

#include <iterator>

#include "core/model/own_text.h"

namespace velkaro {

namespace {

// Searched in this order by shown_message, so the first entry whose text fits a message wins, and
// each key is also stored under "velkaro." by add_message_captions. Only the first "{1}" of a text
// counts, both in matches and in shown_message.
constexpr MessageText kMessages[] = {
    {"msg_wait", "Please wait"},
    {"msg_stl_read", "Import STL zakończony, a=bliżej, z=dalej"},
    {"msg_stl_head", "Saving head STL"},
    {"msg_stl_triangles", "Saving triangles {1}"},
    {"msg_stl_end", "End"},
    {"msg_contours_done", "Finish. {1} lines"},
    {"msg_no_language_file", "No found file {1}"},
    {"msg_type_a_number", "Wpisz poprawnie liczbę"},
    {"msg_pxl2mm_text", "Błąd (error) txt -> number in pxl2mm"},
    {"msg_zoom_smaller", "Obraz jest mniejszy od okna"},
    {"msg_zoom_over", "Obraz jest > od okna"},
    {"msg_zoom_not_smaller", "obraz nie jest mniejszy od okna"},
    {"msg_zoom_larger", "obraz jest większy od okna"},
    {"msg_zoom_one_larger", "Jeden z wym obrazu jest >"},
    {"msg_zoom_x_larger", "x obrazu jest > od y obrazu"},
    {"msg_zoom_y_larger", "y obrazu jest > od x obrazu"},
    {"msg_zoom_y_larger_r", "y obrazu jest > od x obrazu r={1}"},
    {"msg_diameter_typing", "Error diameter cut"},
    {"msg_diameter", "Błędna liczba w średnicy freza"},
    {"msg_max_depth_typing", "Error number max.depth"},
    {"msg_max_depth", "Błędna liczba w max.głębokości"},
    {"msg_height_typing", "Error number"},
    {"msg_height", "Błędna liczba w wysokości"},
    {"msg_feed_typing", "Error number feed"},
    {"msg_feed", "Błędna liczba w prędkości"},
    {"msg_min_depth_typing", "Error number min.depth"},
    {"msg_min_depth", "Błędna liczba w min.głębokości"},
    {"msg_frame_depth_typing", "Error depth frame"},
    {"msg_frame_depth", "Błędna głębokość ramki dookoła"},
    {"msg_frame_distance", "Błędna liczba w odl.ramki"},
    {"msg_min_feed", "Błędna liczba (całkowita) w minimalnej prędkości"},
    {"msg_pass_depth", "Błędna wartość max.głeb.przebiegu"},
    {"msg_plotter_unit", "Error plt"},
    {"msg_offset", "Odsuń.{1}"},
    {"msg_cannot_open", "Cannot open file {1}"},
    {"msg_cannot_read", "Cannot read file {1}"},
    {"msg_cannot_create", "Cannot create file {1}"},
    {"msg_cannot_write", "Cannot write file {1}"},
    {"msg_cannot_replace", "Cannot replace file {1}"},
};

// `text` matched against `pattern`: the part that stands for "{1}", or false.
bool matches(const std::string& pattern, const std::string& text, std::string& part) {
    // Without a hole the text must equal the pattern exactly; with one, it must start with the
    // part before "{1}" and end with the part after it.
    const std::size_t hole = pattern.find("{1}");
    if (hole == std::string::npos) {
        part.clear();
        return text == pattern;
    }
    // Bytes after "{1}". For "Saving triangles {1}", hole is 17 and tail is 0, so "Saving
    // triangles 42" matches with part "42".
    const std::size_t tail = pattern.size() - hole - 3;
    // The size test keeps the prefix and the suffix from overlapping; the part between them may be
    // empty.
    if (text.size() < hole + tail || text.compare(0, hole, pattern, 0, hole) != 0 ||
        text.compare(text.size() - tail, tail, pattern, hole + 3, tail) != 0)
        return false;
    part = text.substr(hole, text.size() - hole - tail);
    return true;
}

}  // namespace

const MessageText* message_texts_begin() {
    return std::begin(kMessages);
}

const MessageText* message_texts_end() {
    return std::end(kMessages);
}

// Each list entry is tried until one matches; a text that matches none comes back as it is.
std::string shown_message(const LanguageTexts& t, const std::string& text) {
    std::string part;
    for (const MessageText& m : kMessages) {
        if (!matches(m.text, text, part)) continue;
        // The language's text for the matched key, with the message's own text given to own_text
        // as its fallback; its first "{1}" then takes the part cut out of the incoming text.
        std::string shown = own_text(t, m.key, m.text);
        const std::size_t hole = shown.find("{1}");
        if (hole != std::string::npos) shown.replace(hole, 3, part);
        return shown;
    }
    return text;
}

}  // namespace velkaro
