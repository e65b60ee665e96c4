// The core's messages in the language file's words: whole texts, texts with a changing part,
// other texts untouched, and every message keyed in both language files.
#include "core/settings/message_texts.h"

#include <gtest/gtest.h>

#include "core/io/file_io.h"
#include "core/settings/ini_file.h"
#include "core/settings/language.h"

namespace velkaro {
namespace {

// Reads a shipped language file two folders above the test data and builds its texts with version
// "1".
LanguageTexts texts_of(const char* file) {
    return teksty_jezyka(read_file(std::string(VELKARO_TEST_DATA) + "/../../lang/" + file), "1");
}

// shown_message gives the loaded language's wording for a core message. A changing part, such as
// the "7", the count or the quoted path with its system error, is carried into the translation.
// "Finish. lines" has nothing where the number goes and stays as it is. So does any text that is
// no message, and so does every text under a default LanguageTexts.
TEST(MessageTexts, ShownInTheLanguageLoaded) {
    const LanguageTexts english = texts_of("en.lng"), polish = texts_of("pl.lng"), none;
    const struct {
        const LanguageTexts& texts;
        const char* core;
        const char* shown;
    } cases[] = {
        {english, "Import STL zakończony, a=bliżej, z=dalej", "STL import finished, a=nearer, z=further"},
        {english, "x obrazu jest > od y obrazu", "picture x is > than picture y"},
        {english, "Błędna liczba w max.głębokości", "Wrong number in the max. depth"},
        {english, "Odsuń.X0.1 Y0 Z0", "Offset.X0.1 Y0 Z0"},
        {polish, "Finish. 7 lines", "Koniec. 7 linii"},
        {polish, "Saving triangles 12", "Zapis trójkątów 12"},
        {polish, "Error number feed", "Błędna liczba prędkości"},
        {polish, "Cannot create file \"/ro/a.cnc\": Permission denied",
         "Nie można utworzyć pliku \"/ro/a.cnc\": Permission denied"},
        {polish, "Finish. lines", "Finish. lines"},  // the words around the number must all be there
        {polish, "a text of no message", "a text of no message"},
        {none, "Finish. 7 lines", "Finish. 7 lines"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown_message(c.texts, c.core), c.shown) << c.core;
}

// Every message from message_texts_begin up to (not including) message_texts_end needs its key in
// the velkaro section of both files. A translation holds "{1}" exactly when the core text does, so
// the changing part has a place in each language.
TEST(MessageTexts, EveryMessageHasItsKeyInBothLanguageFiles) {
    for (const char* file : {"en.lng", "pl.lng"}) {
        const IniFile ini = IniFile::parse(read_file(std::string(VELKARO_TEST_DATA) + "/../../lang/" + file));
        for (const MessageText* m = message_texts_begin(); m != message_texts_end(); ++m) {
            const std::optional<std::string> v = ini.get("velkaro", m->key);
            // ASSERT stops this test at the first missing key, because v is dereferenced just
            // below.
            ASSERT_TRUE(v) << file << ": " << m->key;
            EXPECT_EQ(v->find("{1}") != std::string::npos,
                      std::string(m->text).find("{1}") != std::string::npos)
                << file << ": " << m->key;
        }
    }
}

}  // namespace
}  // namespace velkaro
