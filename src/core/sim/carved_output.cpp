// The STL solid's bottom is a rectangle whose sides carry every wall vertex, so that each edge
// has exactly one neighbour: a fan at each end column and two triangles per column between.
#include "core/sim/carved_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/io/output_file.h"
#include "core/model/event_pump.h"
#include "core/picture/png_encode.h"
#include "core/text/error.h"

namespace velkaro {

namespace {

using Vec = std::array<float, 3>;

Vec minus(const Vec& a, const Vec& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The usual right-hand cross product; with b - a and c - a it points to the side from which a, b,
// c run anticlockwise.
Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Facets gathered into 50-byte records and written in pieces.
class FacetWriter {
  public:
    // Only a reference is kept, so out must outlive the writer.
    explicit FacetWriter(OutputFile& out) : out_(out) {}
    ~FacetWriter() = default;

    // One facet, turned so that its normal points along `outward`.
    void facet(const Vec& a, Vec b, Vec c, const Vec& outward) {
        Vec n = cross(minus(b, a), minus(c, a));
        // A normal pointing against outward means the winding is reversed; swapping b and c turns
        // it, and the normal is flipped to match.
        if (n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2] < 0) {
            std::swap(b, c);
            n = {-n[0], -n[1], -n[2]};
        }
        // A facet with zero area keeps the zero normal instead of dividing by zero.
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0)
            for (float& v : n) v /= length;
        // Record: normal, then the three corners, 12 bytes of floats each, then two attribute
        // bytes left at zero.
        char record[50] = {};
        std::memcpy(record, n.data(), 12);
        std::memcpy(record + 12, a.data(), 12);
        std::memcpy(record + 24, b.data(), 12);
        std::memcpy(record + 36, c.data(), 12);
        buffer_.append(record, sizeof record);
        ++count_;
        // The buffer is written whenever it reaches 65536 bytes, which is every 1311 facets.
        if (buffer_.size() >= 1 << 16) flush();
    }
    // The destructor does not flush, so the caller has to call flush after the last facet.
    void flush() {
        out_.write(buffer_);
        buffer_.clear();
    }
    std::uint64_t count() const { return count_; }

  private:
    OutputFile& out_;
    std::string buffer_;
    std::uint64_t count_ = 0;
};

}  // namespace

void write_carved_stl(const HeightField& f, const std::filesystem::path& path, UiPort& ui) {
    const std::uint64_t w = static_cast<std::uint64_t>(f.width()), h = static_cast<std::uint64_t>(f.height());
    // The bottom uses columns 1 and W - 2 as fan centres and the quads between them, which is why
    // at least three cells are needed each way.
    if (w < 3 || h < 3) throw Error("The carved surface is too small for a solid");
    // Top 2(w-1)(h-1), walls two per border edge, bottom two fans of h-1, two closing facets and
    // 2(w-3) quads, giving 2(w+h)-6; a 3 by 3 field needs 8 + 8 + 8 + 6 = 30 facets.
    const std::uint64_t count = 2 * (w - 1) * (h - 1) + 4 * (w - 1) + 4 * (h - 1) + 2 * (w + h) - 6;
    // The count goes into the header's 32-bit field.
    if (count > 0x7fffffffu)
        throw Error("The carved surface is too large for an STL file: " + std::to_string(count) +
                    " triangles");
    // Starting from the stock top keeps the bottom below it even when every cell lies higher.
    float lowest = f.stock_top();
    for (int j = 0; j < f.height(); ++j) lowest = std::min(lowest, *std::min_element(f.row(j), f.row(j) + w));
    const float bottom = lowest - 1;

    OutputFile out(path);
    std::string header = "Velkaro carved surface";
    header.resize(80, ' ');
    // The 80-byte header is padded with spaces; the next four bytes are the facet count as a
    // uint32 in the machine's byte order.
    out.write(header);
    const auto n = static_cast<std::uint32_t>(count);
    out.write(std::string_view(reinterpret_cast<const char*>(&n), 4));
    FacetWriter facets(out);
    const auto top = [&](int i, int j) {
        return Vec{static_cast<float>(f.x(i)), static_cast<float>(f.y(j)), f.at(i, j)};
    };
    const auto low = [&](int i, int j) {
        return Vec{static_cast<float>(f.x(i)), static_cast<float>(f.y(j)), bottom};
    };
    const int W = f.width(), H = f.height();
    // Progress is counted in top rows only; walls and bottom are written after the gauge is full.
    ui.gauge_max(H);
    for (int j = 0; j + 1 < H; ++j) {
        for (int i = 0; i + 1 < W; ++i) {
            // Each square is split along the diagonal from (i, j) to (i+1, j+1), both halves
            // facing up.
            facets.facet(top(i, j), top(i + 1, j), top(i + 1, j + 1), {0, 0, 1});
            facets.facet(top(i, j), top(i + 1, j + 1), top(i, j + 1), {0, 0, 1});
        }
        ui.gauge_pos(j + 1);
        check_cancel(ui);
    }
    // Walls: a strip of two facets under every edge of the border.
    const auto wall = [&](int i0, int j0, int i1, int j1, const Vec& outward) {
        // Top corner down to the bottom, then back up to the next top corner, facing outward.
        facets.facet(top(i0, j0), low(i0, j0), low(i1, j1), outward);
        facets.facet(top(i0, j0), low(i1, j1), top(i1, j1), outward);
    };
    for (int i = 0; i + 1 < W; ++i) {
        wall(i, 0, i + 1, 0, {0, -1, 0});
        wall(i, H - 1, i + 1, H - 1, {0, 1, 0});
    }
    for (int j = 0; j + 1 < H; ++j) {
        wall(0, j, 0, j + 1, {-1, 0, 0});
        wall(W - 1, j, W - 1, j + 1, {1, 0, 0});
    }
    // Bottom: fans over the first and last column's side vertices, quads between.
    const Vec down{0, 0, -1};
    // The left fan's centre is low(1, 0) and the right fan's low(W-2, H-1); each takes one
    // triangle per side edge.
    for (int j = 0; j + 1 < H; ++j) {
        facets.facet(low(1, 0), low(0, j), low(0, j + 1), down);
        facets.facet(low(W - 2, H - 1), low(W - 1, j), low(W - 1, j + 1), down);
    }
    // These two close the fans to columns 1 and W-2, so the quads from i = 1 to W-3 cover the rest
    // of the bottom.
    facets.facet(low(1, 0), low(0, H - 1), low(1, H - 1), down);
    facets.facet(low(W - 2, H - 1), low(W - 2, 0), low(W - 1, 0), down);
    for (int i = 1; i + 2 < W; ++i) {
        facets.facet(low(i, 0), low(i + 1, 0), low(i + 1, H - 1), down);
        facets.facet(low(i, 0), low(i + 1, H - 1), low(i, H - 1), down);
    }
    facets.flush();
    // Checked before commit, so a miscount throws and leaves an earlier file in place.
    if (facets.count() != count) throw Error("The carved surface's facets were miscounted");
    out.commit();
}

void write_carved_xyz(const HeightField& f, const std::filesystem::path& path, UiPort& ui) {
    OutputFile out(path);
    std::string line;
    const auto put = [&](double v) {
        char text[64];
        // Rounded first, so that a small negative value is written "0.000", never "-0.000".
        const double rounded = std::round(v * 1000) / 1000 + 0.0;
        // to_chars ignores the locale, so the decimal mark is always "."; adding 0.0 after
        // rounding turns -0.0 into 0.0.
        const auto end = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 3).ptr;
        line.append(text, end);
    };
    ui.gauge_max(f.height());
    for (int j = 0; j < f.height(); ++j) {
        for (int i = 0; i < f.width(); ++i) {
            line.clear();
            put(f.x(i));
            line += ' ';
            put(f.y(j));
            line += ' ';
            put(f.at(i, j));
            out.line(line);
        }
        ui.gauge_pos(j + 1);
        check_cancel(ui);
    }
    out.commit();
}

void write_deviation_png(const HeightField& field, const ReliefTarget& target,
                         const std::filesystem::path& path) {
    const std::vector<std::uint32_t> colours = deviation_colours(field, target);
    // The picture's top row is the field's highest row.
    std::vector<std::uint32_t> picture(colours.size());
    const auto w = static_cast<std::size_t>(field.width());
    for (int j = 0; j < field.height(); ++j)
        std::copy_n(colours.begin() + static_cast<std::ptrdiff_t>(j * w), w,
                    picture.begin() + static_cast<std::ptrdiff_t>((field.height() - 1 - j) * w));
    OutputFile out(path);
    out.write(encode_png(field.width(), field.height(), picture));
    out.commit();
}

}  // namespace velkaro
