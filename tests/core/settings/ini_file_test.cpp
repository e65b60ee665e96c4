// The INI model: lookups, replacement in place, appending, keeping what it does not know.
#include "core/settings/ini_file.h"

#include <gtest/gtest.h>

#include <random>

namespace velkaro {
namespace {

// Section and key names match in any case, and blanks around them are ignored ("[ other ]", "
// Coile"). Values keep their blanks. Only the first key of a name is found, and a later section
// with the same name is not searched, so pr_pracy=7 is never seen. A line starting with ';'
// defines nothing. A key above any section belongs to no section. The final "\r" with no "\n"
// still ends the text.
TEST(IniFile, LooksUpNamesWithoutRegardToCaseOrBlanks) {
    const IniFile ini = IniFile::parse(
        "top=1\n[Param]\n  Coile=0.5\n; pr_pracy=9\n[ other ]\nk= v \nk=second\n[param]\npr_pracy=7\r");
    EXPECT_EQ(ini.get("PARAM", "coile"), "0.5");
    EXPECT_EQ(ini.get("other", "K"), " v ") << "values stand as they are; the first key wins";
    EXPECT_EQ(ini.get("param", "pr_pracy"), std::nullopt) << "comments and later same-named sections";
    EXPECT_EQ(ini.get("param", "top"), std::nullopt) << "a key before any section belongs to none";
    EXPECT_EQ(ini.get("missing", "coile"), std::nullopt);
}

// The value is everything after the first '=', so "a=b=c" gives "b=c". An empty value is an empty
// string, not a missing key. A line without '=' defines no key.
TEST(IniFile, ValueKeepsEverythingAfterTheFirstEqualsSign) {
    const IniFile ini = IniFile::parse("[s]\na=b=c\nempty=\nno equals sign\n=orphan\n");
    EXPECT_EQ(ini.get("s", "a"), "b=c");
    EXPECT_EQ(ini.get("s", "empty"), "");
    EXPECT_EQ(ini.get("s", "no equals sign"), std::nullopt);
}

// set replaces an existing key where it stands and keeps the key's stored spelling ("X=10"). A new
// key goes after the last key of its section, before the blank line. A missing section is added at
// the end after one blank line. Every line is written with CR LF, and a CR LF inside a value
// becomes two spaces.
TEST(IniFile, SetReplacesInPlaceAndAppendsAtTheEndOfTheSection) {
    IniFile ini = IniFile::parse("; head\n[a]\nX=1\nunknown=keep\n\n[b]\ny=2\n");
    ini.set("A", "x", "10");
    ini.set("a", "new", "n");
    ini.set("c", "z", "3");
    ini.set("b", "y2", "line\r\nbreak");
    EXPECT_EQ(
        ini.text(),
        "; head\r\n[a]\r\nX=10\r\nunknown=keep\r\nnew=n\r\n\r\n[b]\r\ny=2\r\ny2=line  break\r\n\r\n[c]\r\n"
        "z=3\r\n");
}

// A section that remove empties is dropped, so setting a key in a new section and removing it
// gives back the original bytes. Removing from a missing section changes nothing.
TEST(IniFile, RemoveTakesTheKeyAndAnEmptiedSection) {
    const std::string before = "[a]\r\nx=1\r\n";
    IniFile ini = IniFile::parse(before);
    ini.set("own", "k", "v");
    ini.remove("OWN", "K");
    EXPECT_EQ(ini.text(), before) << "adding a key and removing it gives back the text";

    IniFile kept = IniFile::parse("[own]\nk=1\nmine=2\n[b]\nk=3\n");
    kept.remove("own", "k");
    kept.remove("missing", "k");
    EXPECT_EQ(kept.text(), "[own]\r\nmine=2\r\n[b]\r\nk=3\r\n") << "other keys keep their section";
}

// The input mixes lone CR, LF and CR LF, blank lines and a last line with no end. Whatever the
// first write makes of it, parsing that output and setting the same value again must reproduce it
// byte for byte.
TEST(IniFile, SecondWriteIsByteIdentical) {
    IniFile first = IniFile::parse("[s]\rk = v\n\n\n[t]\r\nx=1");
    first.set("s", "k", "w");
    const std::string once = first.text();
    IniFile second = IniFile::parse(once);
    second.set("s", "k", "w");
    EXPECT_EQ(second.text(), once);
}

// In an empty file, the first section starts on the very first line, with no blank line before it.
TEST(IniFile, EmptyFileGetsItsFirstSectionWithoutBlankLine) {
    IniFile ini = IniFile::parse("");
    ini.set("Program", "versja", "20141216");
    EXPECT_EQ(ini.text(), "[Program]\r\nversja=20141216\r\n");
}

// Fuzz run with a fixed seed, so it repeats: 2000 random texts of 0 to 63 bytes, drawn from
// brackets, '=', ';', blanks, line-end bytes, letters and two non-ASCII bytes. After setting a/b,
// the output must parse and write back unchanged, and the key must be found in upper case.
TEST(IniFile, AnyBytesParseAndWriteStably) {
    std::mt19937 rng(20141216);
    const std::string alphabet = "[]=; \t\r\nab\xC5\xBC";
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(rng() % 64, ' ');
        for (char& c : bytes) c = alphabet[rng() % alphabet.size()];
        IniFile ini = IniFile::parse(bytes);
        ini.set("a", "b", "c");
        const std::string once = ini.text();
        EXPECT_EQ(IniFile::parse(once).text(), once) << round;
        EXPECT_EQ(IniFile::parse(once).get("A", "B"), "c") << round;
    }
}

}  // namespace
}  // namespace velkaro
