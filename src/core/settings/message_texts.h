// The messages the core shows in the text the Parts give (some Polish, some English), each with a
// key of the language file's section "velkaro", so a window shows them in the user's language.
// Files and the command line's output keep the texts as they are.
#pragma once

#include <map>
#include <string>

#include "core/model/texts.h"

namespace velkaro {

/// One message: its key, and its text with "{1}" where a changing part stands (a number, a path).
struct MessageText {
    const char* key;
    const char* text;
};

/// Every message a window shows in the language file's words.
const MessageText* message_texts_begin();
const MessageText* message_texts_end();

/// Puts every message's "velkaro.<key>" into `captions` from `get(key)`, the message's own text
/// when the file has none.
template <typename Get>
void add_message_captions(std::map<std::string, std::string>& captions, Get get) {
    for (const MessageText* m = message_texts_begin(); m != message_texts_end(); ++m)
        captions[std::string("velkaro.") + m->key] = get(m->key, m->text);
}

/// `text` as the window shows it: a message of the list in the language of `t` (the changing
/// part carried over), any other text as it is.
std::string shown_message(const LanguageTexts& t, const std::string& text);

}  // namespace velkaro
