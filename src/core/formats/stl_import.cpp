// STL reading: binary (header, count, 50-byte facets) or text, then the bounds.
#include "core/formats/stl_import.h"

#include <bit>
#include <cstring>

#include "core/formats/stl_ascii.h"
#include "core/formats/text_scan.h"
#include "core/model/records.h"
#include "core/model/widen_bounds.h"
#include "core/settings/text_encoding.h"
#include "core/text/error.h"

namespace velkaro {

static_assert(std::endian::native == std::endian::little, "STL files are little-endian");

namespace {

constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kFacetsStart = 84;

// The header as text: up to its first zero byte, trimmed; UTF-8 when it is, else Windows-1250.
std::string header_text(std::string_view header) {
    header = trim_view(header.substr(0, header.find('\0')));
    return poprawny_utf8(header) ? std::string(header) : cp1250_na_utf8(header);
}

}  // namespace

std::string stl_status_text(const StlInfo& info) {
    return "Nagłówek=" + info.naglowek + " Ilość.trójkątów=" + std::to_string(info.ilosc);
}

namespace {

// The facets of a binary STL, checked against the file's size before anything is allocated.
Ttabl_trk binary_facets(std::string_view bytes, StlInfo& info) {
    if (bytes.size() < kFacetsStart)
        throw Error("Not a binary STL file: it has " + std::to_string(bytes.size()) +
                    " bytes, fewer than the 84-byte header and triangle count");
    info.naglowek = header_text(bytes.substr(0, kHeaderSize));
    std::memcpy(&info.ilosc, bytes.data() + kHeaderSize, 4);
    const std::size_t room = (bytes.size() - kFacetsStart) / sizeof(vertstl);
    if (info.ilosc < 0 || static_cast<std::uint64_t>(info.ilosc) > room)
        throw Error("The STL file announces " + std::to_string(info.ilosc) + " triangles but holds only " +
                    std::to_string(room));
    Ttabl_trk table(static_cast<std::size_t>(info.ilosc));
    const char* facet = bytes.data() + kFacetsStart;
    for (vertstlv& t : table) {
        vertstl f;
        std::memcpy(&f, facet, sizeof f);
        facet += sizeof f;
        t = {f.v1, f.v2, f.v3, f.n};
    }
    return table;
}

// A file that begins with "solid" and is no binary STL of the size it has is a text STL.
bool is_text_stl(std::string_view bytes) {
    if (!starts_with_solid(bytes)) return false;
    if (bytes.size() < kFacetsStart) return true;
    std::int32_t count = 0;
    std::memcpy(&count, bytes.data() + kHeaderSize, 4);
    return count < 0 || static_cast<std::uint64_t>(count) > (bytes.size() - kFacetsStart) / sizeof(vertstl);
}

}  // namespace

StlInfo wczytaj_stl(std::string_view bytes, Geometry& g, UiPort& ui) {
    StlInfo info;
    Ttabl_trk table;
    if (is_text_stl(bytes)) {
        AsciiStl text = czytaj_stl_ascii(bytes);
        info.naglowek = header_text(text.nazwa);
        info.ilosc = static_cast<std::int32_t>(text.trojkaty.size());
        table = std::move(text.trojkaty);
    } else {
        table = binary_facets(bytes, info);
    }
    pktstl lo = g.pmin, hi = g.pmax;
    for (const vertstlv& t : table) {
        widen_bounds(lo, hi, t.v1);
        widen_bounds(lo, hi, t.v2);
        widen_bounds(lo, hi, t.v3);
    }
    g.tabltrk.swap(table);
    ++g.rev.tabltrk;
    g.pmin = lo;
    g.pmax = hi;
    ui.kom(stl_status_text(info));
    ui.kom("Import STL zakończony, a=bliżej, z=dalej");
    return info;
}

}  // namespace velkaro
