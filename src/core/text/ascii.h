// Comparing names written in any letter case, as keys and values of the settings file are.
#pragma once

#include <cstddef>
#include <string_view>

namespace velkaro {

/// True when `text`, with its ASCII capitals made small, equals `lower` (written in small letters).
inline bool same_name(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

}  // namespace velkaro
