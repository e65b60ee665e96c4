// Text STL reading: a tokenizer that counts lines, and the fixed facet grammar over it.
#include "core/formats/stl_ascii.h"

#include <charconv>
#include <limits>

#include "core/formats/text_scan.h"
#include "core/text/error.h"

namespace velkaro {

namespace {

// Only `a` has its capitals lowered; `b` is compared as given, so callers pass keywords in lower
// case. "SOLID" matches "solid", but "solid" does not match "SOLID".
bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != b[i]) return false;
    }
    return true;
}

// The words of the text one at a time, with the number of the line each stands on.
class Words {
  public:
    explicit Words(std::string_view text) : text_(text) {}

    // The next word; empty at the end of the text.
    std::string_view next() {
        // LF counts a line, and CR counts only when no LF follows it. A CR LF pair therefore
        // counts once, and a lone CR still counts.
        while (at_ < text_.size() && is_blank_or_control(text_[at_])) {
            if (text_[at_] == '\n' ||
                (text_[at_] == '\r' && (at_ + 1 == text_.size() || text_[at_ + 1] != '\n')))
                ++line_;
            ++at_;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && !is_blank_or_control(text_[at_])) ++at_;
        // An empty word means the end of the text, because the skip above stops on a non-blank
        // character whenever one remains.
        return text_.substr(start, at_ - start);
    }

    // The rest of the current line, trimmed; the reading goes on after it.
    std::string_view rest_of_line() {
        // The line end itself is left in place, so the next call to next() counts that line break.
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r') ++at_;
        return trim_view(text_.substr(start, at_ - start));
    }

    void expect(std::string_view keyword) {
        const std::string_view w = next();
        if (!same_word(w, keyword)) fail("\"" + std::string(keyword) + "\"", w);
    }

    float number() {
        std::string_view w = next();
        std::string_view digits = w;
        // from_chars takes a minus sign but no plus, so one leading "+" is dropped before parsing.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        float v = 0;
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // The whole word must be the number: "1.5mm" fails because r.ptr stops before "mm", and a
        // value beyond the float range fails through r.ec.
        if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size())
            fail("a number", w);
        return v;
    }

    pktstl point() {
        pktstl p;
        p.x = number();
        p.y = number();
        p.z = number();
        return p;
    }

    [[noreturn]] void fail(const std::string& expected, std::string_view found) const {
        const std::string what =
            found.empty() ? "the end of the file" : "\"" + std::string(found.substr(0, 40)) + "\"";
        throw Error("Text STL file, line " + std::to_string(line_) + ": expected " + expected + ", found " +
                    what);
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::uint64_t line_ = 1;
};

}  // namespace

bool starts_with_solid(std::string_view bytes) {
    // Only the first 512 bytes are looked at. The word must end at a blank, a control character or
    // the end, so "solidworks" does not count.
    const std::string_view t = trim_view(bytes.substr(0, 512));
    return t.size() >= 5 && same_word(t.substr(0, 5), "solid") &&
           (t.size() == 5 || is_blank_or_control(t[5]));
}

AsciiStl czytaj_stl_ascii(std::string_view bytes) {
    AsciiStl stl;
    Words words(bytes);
    words.expect("solid");
    stl.nazwa = words.rest_of_line();
    for (;;) {
        const std::string_view w = words.next();
        if (w.empty()) break;  // a file cut after a whole facet, or without "endsolid"
        if (same_word(w, "endsolid")) {
            words.rest_of_line();
            const std::string_view after = words.next();
            // After "endsolid [name]", another "solid" starts a further solid whose facets go into
            // the same table. Any other word stops the reading, and the rest is ignored.
            if (same_word(after, "solid")) {
                words.rest_of_line();
                continue;
            }
            break;
        }
        if (!same_word(w, "facet")) words.fail("\"facet\" or \"endsolid\"", w);
        // The table is kept within the std::int32_t range, because wczytaj_stl casts its size to
        // the int32 count it reports.
        if (stl.trojkaty.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw Error("Text STL file: more triangles than a table can count");
        vertstlv t;
        words.expect("normal");
        t.vn = words.point();
        words.expect("outer");
        words.expect("loop");
        words.expect("vertex");
        t.v1 = words.point();
        words.expect("vertex");
        t.v2 = words.point();
        words.expect("vertex");
        t.v3 = words.point();
        words.expect("endloop");
        words.expect("endfacet");
        stl.trojkaty.push_back(t);
    }
    return stl;
}

}  // namespace velkaro
