// A small INI file model that keeps everything it does not touch: the settings and language files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

/// Lines of an INI text: "[section]" headers, "key=value" entries and any other line (comments,
/// blanks), kept in order. Section and key names compare without regard to ASCII case and
/// blanks around them; values are kept exactly as they stand after the first "=".
class IniFile {
  public:
    /// Parses UTF-8 text with CR LF, LF or CR line ends; any text is accepted.
    static IniFile parse(std::string_view text);

    /// The value of the first `key` in the first section named `section`, if any.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;

    /// Replaces the value of `key` in place, or appends the key after the last non-blank line of
    /// its section; a missing section is appended at the end of the file (after a blank line).
    /// Line breaks in `value` become blanks, so the file keeps one entry per line.
    void set(std::string_view section, std::string_view key, std::string_view value);

    /// Removes every `key` of the first section named `section`. A section left without entries
    /// or other text goes too, with the blank line before it, so adding a key and removing it
    /// again gives back the text there was.
    void remove(std::string_view section, std::string_view key);

    /// The whole file, every line ended with CR LF; parse(text()).text() == text().
    std::string text() const;

  private:
    enum class Kind { other, header, entry };
    struct Line {
        std::string text;  ///< the line as it stands
        Kind kind = Kind::other;
        std::string name;          ///< header: the section name; entry: the key (blanks trimmed)
        std::size_t value_at = 0;  ///< entry: offset of the value in `text`
    };
    /// Index of the header of `section`, or lines_.size().
    std::size_t find_section(std::string_view section) const;
    /// Index one past the last line of the section whose header is at `header`.
    std::size_t section_end(std::size_t header) const;

    std::vector<Line> lines_;
};

}  // namespace velkaro
