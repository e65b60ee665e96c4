// Our BMP writer: 24 bits per pixel, bottom-up rows, the plain 40-byte info header every viewer reads.
#include <cstdint>
#include <memory>
#include <string>

#include "core/io/output_file.h"
#include "core/picture/bmp.h"

namespace velkaro {
namespace {

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

std::uint32_t stride_of(const Bitmap& p) {
    return (static_cast<std::uint32_t>(p.width()) * 3 + 3) / 4 * 4;
}

std::string header(const Bitmap& p) {
    const std::uint32_t image = stride_of(p) * static_cast<std::uint32_t>(p.height());
    std::string h;
    h.reserve(54);
    h += "BM";
    put32(h, 54 + image);  // file size
    put32(h, 0);           // reserved
    put32(h, 54);          // offset of the pixels
    put32(h, 40);          // info header size
    put32(h, static_cast<std::uint32_t>(p.width()));
    put32(h, static_cast<std::uint32_t>(p.height()));  // positive: bottom row first
    put16(h, 1);                                       // planes
    put16(h, 24);                                      // bits per pixel
    put32(h, 0);                                       // no compression
    put32(h, image);
    put32(h, 2835);  // 72 dots per inch, as pixels per metre
    put32(h, 2835);
    put32(h, 0);  // colours used
    put32(h, 0);  // important colours
    return h;
}

/// File row `y` (picture row from the top) as blue, green, red triples plus padding.
void fill_row(const Bitmap& p, int y, std::string& row) {
    const std::uint32_t* px = p.pixels().data() + static_cast<std::size_t>(y) * p.width();
    char* out = row.data();
    for (int x = 0; x < p.width(); ++x, out += 3) {
        out[0] = static_cast<char>((px[x] >> 16) & 0xFF);
        out[1] = static_cast<char>((px[x] >> 8) & 0xFF);
        out[2] = static_cast<char>(px[x] & 0xFF);
    }
}

}  // namespace

std::string encode_bmp(const Bitmap& picture) {
    std::string out = header(picture);
    std::string row(stride_of(picture), '\0');
    out.reserve(out.size() + row.size() * static_cast<std::size_t>(picture.height()));
    for (int y = picture.height() - 1; y >= 0; --y) {
        fill_row(picture, y, row);
        out += row;
    }
    return out;
}

namespace {

std::unique_ptr<OutputFile> written_bmp(const Bitmap& picture, const std::filesystem::path& path) {
    auto file = std::make_unique<OutputFile>(path);
    file->write(header(picture));
    std::string row(stride_of(picture), '\0');
    for (int y = picture.height() - 1; y >= 0; --y) {
        fill_row(picture, y, row);
        file->write(row);
    }
    return file;
}

}  // namespace

void write_bmp(const Bitmap& picture, const std::filesystem::path& path) {
    written_bmp(picture, path)->commit();
}

void write_bmp_in_background(const Bitmap& picture, const std::filesystem::path& path) {
    commit_in_background(written_bmp(picture, path));
}

}  // namespace velkaro
