// Parsing, looking up, replacing and writing INI lines.
#include "core/settings/ini_file.h"

#include "core/settings/text_encoding.h"

namespace velkaro {

namespace {

// Only spaces and tabs count as blanks here.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// ASCII-only case folding: "Velkaro" equals "VELKARO". Bytes outside A to Z, such as UTF-8
// letters, must match exactly.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    for (std::string& raw : podziel_linie(text)) {
        // The raw line text is kept untouched whatever its kind, which is what lets text()
        // reproduce the file.
        Line line{std::move(raw), Kind::other, {}, 0};
        const std::string_view t = trim(line.text);
        // A header is any trimmed line starting with '[' and ending with ']'. "[ velkaro ]" gets
        // the name "velkaro", and "[]" becomes a header with an empty name.
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            line.kind = Kind::header;
            line.name = trim(t.substr(1, t.size() - 2));
        } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
            // The '=' is found in the untrimmed text, so value_at is an offset into line.text. The
            // value keeps its leading blanks: "a = 1" gives " 1".
            const std::size_t eq = line.text.find('=');
            const std::string_view key = eq == std::string::npos
                                             ? std::string_view()
                                             : trim(std::string_view(line.text).substr(0, eq));
            // A line without '=' or with nothing before it, such as "=x", stays other, so get and
            // set never match it.
            if (!key.empty()) {
                line.kind = Kind::entry;
                line.name = key;
                line.value_at = eq + 1;
            }
        }
        ini.lines_.push_back(std::move(line));
    }
    return ini;
}

// The first header with a matching name wins; keys under later duplicates of that section are
// never seen.
std::size_t IniFile::find_section(std::string_view section) const {
    section = trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::header && same_name(lines_[i].name, section)) return i;
    return lines_.size();
}

// Runs up to the next header or the end of the file, so trailing blanks and comments before the
// next header belong to this section.
std::size_t IniFile::section_end(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::header) ++i;
    return i;
}

std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const {
    const std::size_t header = find_section(section);
    if (header == lines_.size()) return std::nullopt;
    key = trim(key);
    const std::size_t end = section_end(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const Line& l = lines_[i];
        // Among duplicate keys the first one wins.
        if (l.kind == Kind::entry && same_name(l.name, key)) return l.text.substr(l.value_at);
    }
    return std::nullopt;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trim(section);
    key = trim(key);
    // CR and LF bytes become blanks: "a\r\nb" is stored as "a  b".
    std::string one_line(value);
    for (char& c : one_line)
        if (c == '\r' || c == '\n') c = ' ';

    std::size_t header = find_section(section);
    if (header == lines_.size()) {
        // The separating blank line is added only when the file already has lines, so an empty
        // file starts with the header.
        if (!lines_.empty()) lines_.push_back(Line{});
        lines_.push_back(Line{"[" + std::string(section) + "]", Kind::header, std::string(section), 0});
        header = lines_.size() - 1;
    }
    const std::size_t end = section_end(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        Line& l = lines_[i];
        if (l.kind == Kind::entry && same_name(l.name, key)) {
            // The line is rewritten as name=value with no spacing, keeping the key's spelling from
            // the file. Anything that followed the old value on that line is dropped.
            l.text = l.name + "=" + one_line;
            l.value_at = l.name.size() + 1;
            return;
        }
    }
    std::size_t at = end;
    while (at > header + 1 && trim(lines_[at - 1].text).empty()) --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  Line{std::string(key) + "=" + one_line, Kind::entry, std::string(key), key.size() + 1});
}

void IniFile::remove(std::string_view section, std::string_view key) {
    const std::size_t header = find_section(section);
    if (header == lines_.size()) return;
    key = trim(key);
    std::size_t end = section_end(header);
    // i is not advanced after an erase, because the next line moves into slot i; end shrinks so it
    // still marks the section's end.
    for (std::size_t i = header + 1; i < end;) {
        const Line& l = lines_[i];
        if (l.kind == Kind::entry && same_name(l.name, key)) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            --end;
        } else {
            ++i;
        }
    }
    // Any non-blank line left, such as a comment or another key, keeps the section.
    for (std::size_t i = header + 1; i < end; ++i)
        if (!trim(lines_[i].text).empty()) return;
    std::size_t first = header;
    // Also takes the blank line before the header, the one set adds for a new section, then erases
    // the header through the section's end.
    if (first > 0 && trim(lines_[first - 1].text).empty()) --first;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                 lines_.begin() + static_cast<std::ptrdiff_t>(end));
}

std::string IniFile::text() const {
    std::size_t size = 0;
    // Two extra bytes per line for CR LF, so the output is allocated once.
    for (const Line& l : lines_) size += l.text.size() + 2;
    std::string out;
    out.reserve(size);
    for (const Line& l : lines_) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

}  // namespace velkaro
