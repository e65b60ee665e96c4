// Translating strftime conversion specifications into Qt date and time pattern letters.
#include "core/settings/regional.h"

namespace velkaro {

namespace {

struct Pole {
    char strftime;
    const char* qt;
};

constexpr Pole kPola[] = {
    {'d', "dd"},         {'e', "d"},        {'m', "MM"},    {'y', "yy"},          {'Y', "yyyy"},
    {'G', "yyyy"},       {'H', "HH"},       {'k', "H"},     {'I', "hh"},          {'l', "h"},
    {'M', "mm"},         {'S', "ss"},       {'p', "AP"},    {'P', "ap"},          {'b', "MMM"},
    {'h', "MMM"},        {'B', "MMMM"},     {'a', "ddd"},   {'A', "dddd"},        {'D', "MM/dd/yy"},
    {'F', "yyyy-MM-dd"}, {'T', "HH:mm:ss"}, {'R', "HH:mm"}, {'r', "hh:mm:ss AP"},
};

// The Qt pattern of one conversion character, or nullptr when it has none.
const char* pole_qt(char c) {
    for (const Pole& p : kPola)
        if (p.strftime == c) return p.qt;
    return nullptr;
}

bool litera(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string wzorzec_qt(std::string_view p) {
    std::string out;
    bool in_quote = false;
    const auto close_quote = [&] {
        if (in_quote) out += '\'';
        in_quote = false;
    };
    for (std::size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c != '%') {
            if (c == '\'') {
                out += "''";  // a quote, inside or outside quoted text
            } else if (litera(c)) {
                if (!in_quote) out += '\'';
                in_quote = true;
                out += c;
            } else {
                close_quote();
                out += c;
            }
            continue;
        }
        if (++i >= p.size()) break;
        // Flags, widths and the E and O modifiers change nothing we can show.
        while (i < p.size() && (p[i] == '_' || p[i] == '-' || p[i] == '0' || p[i] == '^' || p[i] == '#' ||
                                (p[i] >= '1' && p[i] <= '9') || p[i] == 'E' || p[i] == 'O'))
            ++i;
        if (i >= p.size()) break;
        c = p[i];
        close_quote();
        if (c == '%')
            out += '%';
        else if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (const char* q = pole_qt(c))
            out += q;
    }
    close_quote();
    return out;
}

}  // namespace velkaro
