// Texts of the language file's own section "velkaro" for messages the core shows.
#pragma once

#include <string>

#include "core/model/texts.h"

namespace velkaro {

/// Our own text `key` of the language file's section "velkaro" ("velkaro.<key>" in `t.captions`),
/// or `fallback` while no language file has given it.
inline std::string own_text(const LanguageTexts& t, const std::string& key, const std::string& fallback) {
    const auto it = t.captions.find("velkaro." + key);
    return it == t.captions.end() ? fallback : it->second;
}

}  // namespace velkaro
