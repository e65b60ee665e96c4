// STL reading: binary counts checked against the size, text STL like its binary twin, the table
// and the status line kept on failure.
#include "core/formats/stl_import.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/text/error.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

// Builds a binary STL: the header padded or cut to 80 bytes with NULs, the count as 4 raw bytes,
// then each facet's raw bytes; the count need not match the facets, so tests can build short or
// overstated files.
std::string stl_bytes(std::string header, std::int32_t count, const std::vector<vertstl>& facets) {
    header.resize(80, '\0');
    std::string bytes = header;
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const vertstl& f : facets) bytes.append(reinterpret_cast<const char*>(&f), sizeof f);
    return bytes;
}

vertstl facet(pktstl a, pktstl b, pktstl c, pktstl n = {}) {
    vertstl f;
    f.n = n;
    f.v1 = a;
    f.v2 = b;
    f.v3 = c;
    f.ui = 7;
    return f;
}

// One facet of 9s and bounds 1 to 2, so a refused read can be seen to change nothing.
Geometry loaded_geometry() {
    Geometry g;
    g.tabltrk = {{{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {}}};
    g.pmin = {1, 1, 1};
    g.pmax = {2, 2, 2};
    return g;
}

TEST(StlRead, FacetsNormalsHeaderAndBounds) {
    Geometry g;
    test::FakeUi ui;
    const std::string bytes = stl_bytes("  Binary STL output from KYV:pic.stl....", 2,
                                        {facet({0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}),
                                         facet({1, 0, 0}, {1, 1, 5}, {0, 1, 0})}) +
                              "trailing bytes are ignored";
    const StlInfo info = wczytaj_stl(bytes, g, ui);
    // Leading spaces and the NUL padding are dropped from the header; the dots are kept.
    EXPECT_EQ(info.naglowek, "Binary STL output from KYV:pic.stl....");
    EXPECT_EQ(info.ilosc, 2);
    ASSERT_EQ(g.tabltrk.size(), 2u);
    EXPECT_EQ(g.tabltrk[0].vn, (pktstl{0, 0, 1}));
    EXPECT_EQ(g.tabltrk[1].v2, (pktstl{1, 1, 5}));
    // The bounds cover every corner of both facets, with Z from -1 to 5.
    EXPECT_EQ(g.pmin, (pktstl{0, 0, -1}));
    EXPECT_EQ(g.pmax, (pktstl{1, 1, 5}));
    ASSERT_EQ(ui.koms.size(), 2u);
    // Two status lines: the header and triangle count, then the end-of-import note.
    EXPECT_EQ(ui.koms[0], "Nagłówek=Binary STL output from KYV:pic.stl.... Ilość.trójkątów=2");
    EXPECT_EQ(ui.koms[1], "Import STL zakończony, a=bliżej, z=dalej");
}

TEST(StlRead, EmptyMeshAndBlankHeader) {
    Geometry g = loaded_geometry();
    test::FakeUi ui;
    // An all-space header reads as empty; zero facets clear the table but leave the old bounds.
    const StlInfo info = wczytaj_stl(stl_bytes(std::string(80, ' '), 0, {}), g, ui);
    EXPECT_EQ(info.naglowek, "");
    EXPECT_TRUE(g.tabltrk.empty());
    EXPECT_EQ(g.pmin, (pktstl{1, 1, 1}));  // bounds untouched by an empty mesh
}

TEST(StlRead, RefusedFilesLeaveTableAndBoundsAlone) {
    const std::string one = stl_bytes("h", 1, {facet({5, 5, 5}, {6, 6, 6}, {7, 7, 7})});
    // Cases: empty input; 83 bytes, one short of header and count; a count of 2 with one facet;
    // one facet missing its last byte; a negative count; a count far beyond the data; text ending
    // inside a facet; text with a non-number.
    const std::string cases[] = {
        "",
        std::string(83, 'x'),
        stl_bytes("h", 2, {facet({5, 5, 5}, {6, 6, 6}, {7, 7, 7})}),  // ends after one of two facets
        one.substr(0, one.size() - 1),
        stl_bytes("h", -1, {}),
        stl_bytes("h", 0x7fffffff, {}),
        "solid cube\n  facet normal 0 0 1\n    outer loop\n      vertex 0 0 0\n      vertex 1 0 0\n",
        "solid cube\n  facet normal 0 0 1\n    outer loop\n      vertex 0 0 x\n",
    };
    for (const std::string& bytes : cases) {
        Geometry g = loaded_geometry();
        test::FakeUi ui;
        EXPECT_THROW(wczytaj_stl(bytes, g, ui), Error) << bytes.size();
        ASSERT_EQ(g.tabltrk.size(), 1u);
        EXPECT_EQ(g.tabltrk[0].v1, (pktstl{9, 9, 9}));
        EXPECT_EQ(g.pmin, (pktstl{1, 1, 1}));
        EXPECT_EQ(g.pmax, (pktstl{2, 2, 2}));
        EXPECT_TRUE(ui.koms.empty()) << "a refused file leaves the status line as it was";
    }
}

// The same two facets as FacetsNormalsHeaderAndBounds, written as text in the forms exporters use.
TEST(StlRead, TextStlReadsLikeItsBinaryTwin) {
    // The binary header holds the solid's name, which the text forms must yield as naglowek.
    const std::string binary = stl_bytes(
        "pic.stl", 2,
        {facet({0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), facet({1, 0, 0}, {1, 1, 5}, {0, 1, 0})});
    // Forms: lower case with one statement a line; upper case with \r\n, exponents, a + sign, a
    // whole facet on one line and an ENDSOLID without a name; and two solids, whose facets are
    // read together.
    const std::string texts[] = {
        "solid pic.stl\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 -1\n   vertex 1 0 0\n"
        "   vertex 0 1 0\n  endloop\n endfacet\n facet normal 0 0 0\n  outer loop\n   vertex 1 0 0\n"
        "   vertex 1 1 5\n   vertex 0 1 0\n  endloop\n endfacet\nendsolid pic.stl\n",
        "SOLID pic.stl\r\nFACET NORMAL 0.000000e+00 0.000000e+00 1.000000e+00\r\nOUTER LOOP\r\n"
        "VERTEX 0 0 -1.0E0\r\nVERTEX +1 0 0\r\nVERTEX 0 1 0\r\nENDLOOP\r\nENDFACET\r\n"
        "facet normal 0 0 0 outer loop vertex 1 0 0 vertex 1 1 5 vertex 0 1 0 endloop endfacet\r\n"
        "ENDSOLID\r\n",
        // two solids, the second without its end
        "solid pic.stl\nfacet normal 0 0 1 outer loop vertex 0 0 -1 vertex 1 0 0 vertex 0 1 0 endloop "
        "endfacet\n"
        "endsolid\nsolid b\nfacet normal 0 0 0 outer loop vertex 1 0 0 vertex 1 1 5 vertex 0 1 0 endloop "
        "endfacet\n",
    };
    test::FakeUi ui;
    Geometry twin;
    const StlInfo expected = wczytaj_stl(binary, twin, ui);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 30));
        Geometry g;
        test::FakeUi text_ui;
        const StlInfo info = wczytaj_stl(text, g, text_ui);
        EXPECT_EQ(info.naglowek, expected.naglowek);
        EXPECT_EQ(info.ilosc, expected.ilosc);
        ASSERT_EQ(g.tabltrk.size(), twin.tabltrk.size());
        for (std::size_t i = 0; i < g.tabltrk.size(); ++i) {
            EXPECT_EQ(g.tabltrk[i].v1, twin.tabltrk[i].v1);
            EXPECT_EQ(g.tabltrk[i].v2, twin.tabltrk[i].v2);
            EXPECT_EQ(g.tabltrk[i].v3, twin.tabltrk[i].v3);
            EXPECT_EQ(g.tabltrk[i].vn, twin.tabltrk[i].vn);
        }
        EXPECT_EQ(g.pmin, twin.pmin);
        EXPECT_EQ(g.pmax, twin.pmax);
        // Text and binary reading must leave the same status lines.
        EXPECT_EQ(text_ui.koms, ui.koms);
    }
}

TEST(StlRead, MalformedTextStlNamesTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 x\n",
         "Text STL file, line 4: expected a number, found \"x\""},
        {"solid a\r\n\r\nfacet normal 0 0 1\r\nouter loop\r\nvertex 0 0 0\r\nendloop\r\n",
         "Text STL file, line 6: expected \"vertex\", found \"endloop\""},
        {"solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n",
         "Text STL file, line 6: expected \"vertex\", found the end of the file"},
        {"solid a\nfacets\n", "Text STL file, line 2: expected \"facet\" or \"endsolid\", found \"facets\""},
    };
    for (const auto& c : cases) {
        Geometry g;
        test::FakeUi ui;
        try {
            wczytaj_stl(c.text, g, ui);
            // Reaching this line means the text was accepted, which counts as a failure.
            ADD_FAILURE() << c.text;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(StlRead, HeaderBytesBeyondAsciiAreWindows1250UnlessUtf8) {
    Geometry g;
    test::FakeUi ui;
    // Header bytes that are not valid UTF-8 are read as Windows-1250, giving the expected Polish
    // letters; a header already in UTF-8 passes through unchanged.
    EXPECT_EQ(wczytaj_stl(stl_bytes("\xBF"
                                    "aba\xB3",
                                    0, {}),
                          g, ui)
                  .naglowek,
              "żabał");
    EXPECT_EQ(wczytaj_stl(stl_bytes("żaba", 0, {}), g, ui).naglowek, "żaba");
}

TEST(StlRead, BinaryFileWhoseHeaderSaysSolidIsRead) {
    Geometry g;
    test::FakeUi ui;
    // A binary header beginning with solid does not make the reader treat the file as text.
    wczytaj_stl(stl_bytes("solid made by some CAD", 1, {facet({0, 0, 0}, {1, 0, 0}, {0, 1, 0})}), g, ui);
    EXPECT_EQ(g.tabltrk.size(), 1u);
}

}  // namespace
}  // namespace velkaro
