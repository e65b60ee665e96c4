// Binary STL reading: counts checked against the size, text STL refused, the table kept on failure.
#include "core/formats/stl_import.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/text/error.h"
#include "support/fake_ui.h"

namespace velkaro {
namespace {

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
    EXPECT_EQ(info.naglowek, "Binary STL output from KYV:pic.stl....");
    EXPECT_EQ(info.ilosc, 2);
    ASSERT_EQ(g.tabltrk.size(), 2u);
    EXPECT_EQ(g.tabltrk[0].vn, (pktstl{0, 0, 1}));
    EXPECT_EQ(g.tabltrk[1].v2, (pktstl{1, 1, 5}));
    EXPECT_EQ(g.pmin, (pktstl{0, 0, -1}));
    EXPECT_EQ(g.pmax, (pktstl{1, 1, 5}));
    ASSERT_EQ(ui.koms.size(), 2u);
    EXPECT_EQ(ui.koms[0], "Nagłówek=Binary STL output from KYV:pic.stl.... Ilość.trójkątów=2");
    EXPECT_EQ(ui.koms[1], "Import STL zakończony, a=bliżej, z=dalej");
}

TEST(StlRead, EmptyMeshAndBlankHeader) {
    Geometry g = loaded_geometry();
    test::FakeUi ui;
    const StlInfo info = wczytaj_stl(stl_bytes(std::string(80, ' '), 0, {}), g, ui);
    EXPECT_EQ(info.naglowek, "");
    EXPECT_TRUE(g.tabltrk.empty());
    EXPECT_EQ(g.pmin, (pktstl{1, 1, 1}));  // bounds untouched by an empty mesh
}

TEST(StlRead, RefusedFilesLeaveTableAndBoundsAlone) {
    const std::string one = stl_bytes("h", 1, {facet({5, 5, 5}, {6, 6, 6}, {7, 7, 7})});
    const std::string cases[] = {
        "",
        std::string(83, 'x'),
        stl_bytes("h", 2, {facet({5, 5, 5}, {6, 6, 6}, {7, 7, 7})}),  // ends after one of two facets
        one.substr(0, one.size() - 1),
        stl_bytes("h", -1, {}),
        stl_bytes("h", 0x7fffffff, {}),
        "solid cube\n  facet normal 0 0 1\n    outer loop\n      vertex 0 0 0\n      vertex 1 0 0\n"
        "      vertex 0 1 0\n    endloop\n  endfacet\nendsolid cube\n",
    };
    for (const std::string& bytes : cases) {
        Geometry g = loaded_geometry();
        test::FakeUi ui;
        EXPECT_THROW(wczytaj_stl(bytes, g, ui), Error) << bytes.size();
        ASSERT_EQ(g.tabltrk.size(), 1u);
        EXPECT_EQ(g.tabltrk[0].v1, (pktstl{9, 9, 9}));
        EXPECT_EQ(g.pmin, (pktstl{1, 1, 1}));
        EXPECT_EQ(g.pmax, (pktstl{2, 2, 2}));
    }
}

TEST(StlRead, TextStlGetsItsOwnMessage) {
    Geometry g;
    test::FakeUi ui;
    try {
        wczytaj_stl("solid x\n" + std::string(100, ' ') + "\nendsolid x\n", g, ui);
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("ASCII"), std::string::npos);
    }
}

TEST(StlRead, HeaderBytesBeyondAsciiAreWindows1250UnlessUtf8) {
    Geometry g;
    test::FakeUi ui;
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
    wczytaj_stl(stl_bytes("solid made by some CAD", 1, {facet({0, 0, 0}, {1, 0, 0}, {0, 1, 0})}), g, ui);
    EXPECT_EQ(g.tabltrk.size(), 1u);
}

}  // namespace
}  // namespace velkaro
