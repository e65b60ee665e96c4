// Helpers of the picture tests: fixture paths, byte building (little-endian, PNG chunks), and ImageMagick as
// an independent decoder to compare with.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/bitmap.h"

namespace velkaro::test {

inline std::filesystem::path picture_fixture(const std::string& name) {
    return std::filesystem::path(VELKARO_TEST_DATA) / "picture" / name;
}

inline std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 8 & 0xFF),
            static_cast<char>(v & 0xFF)};
}

/// A PNG chunk with its length and check sum.
inline std::string png_chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return be32(static_cast<std::uint32_t>(data.size())) + body + be32(static_cast<std::uint32_t>(crc));
}

inline std::string le16(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}
inline std::string le32(std::uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}

/// A BMP file around an info header, the tables after it and the pixel data.
inline std::string bmp_file(const std::string& info, const std::string& tables, const std::string& pixels) {
    const auto offset = static_cast<std::uint32_t>(14 + info.size() + tables.size());
    return "BM" + le32(offset + static_cast<std::uint32_t>(pixels.size())) + le32(0) + le32(offset) + info +
           tables + pixels;
}

/// A 40-byte info header.
inline std::string info_header(std::int32_t w, std::int32_t h, int bpp, std::uint32_t compression = 0,
                               std::uint32_t colours = 0) {
    return le32(40) + le32(static_cast<std::uint32_t>(w)) + le32(static_cast<std::uint32_t>(h)) + le16(1) +
           le16(static_cast<std::uint32_t>(bpp)) + le32(compression) + le32(0) + le32(0) + le32(0) +
           le32(colours) + le32(0);
}

/// True when ImageMagick's convert can be run.
inline bool have_imagemagick() {
    static const bool ok = std::system("convert -version >/dev/null 2>&1") == 0;
    return ok;
}

/// The first frame of `file` as ImageMagick decodes it, transparency blended onto white (or,
/// with `drop_alpha`, simply dropped); nullopt when convert cannot be run or fails.
inline std::optional<Bitmap> imagemagick_pixels(const std::filesystem::path& file, bool drop_alpha = false) {
    if (!have_imagemagick()) return std::nullopt;
    const std::string cmd = "convert '" + file.string() + "[0]' " +
                            (drop_alpha ? "-alpha off" : "-background white -alpha remove -alpha off") +
                            " -depth 8 ppm:- 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), &pclose);
    if (!pipe) return std::nullopt;
    int w = 0, h = 0, maxval = 0;
    if (std::fscanf(pipe.get(), "P6 %d %d %d", &w, &h, &maxval) != 3 || maxval != 255) return std::nullopt;
    std::fgetc(pipe.get());
    std::string data(static_cast<std::size_t>(w) * h * 3, '\0');
    if (std::fread(data.data(), 1, data.size(), pipe.get()) != data.size()) return std::nullopt;
    Bitmap out(w, h);
    for (std::size_t i = 0; i < out.pixels().size(); ++i)
        out.pixels()[i] =
            rgb(static_cast<std::uint8_t>(data[3 * i]), static_cast<std::uint8_t>(data[3 * i + 1]),
                static_cast<std::uint8_t>(data[3 * i + 2]));
    return out;
}

/// The largest difference of one colour channel between two pictures of the same size.
inline int max_channel_difference(const Bitmap& a, const Bitmap& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = static_cast<int>((a.pixels()[i] >> shift) & 0xFF) -
                          static_cast<int>((b.pixels()[i] >> shift) & 0xFF);
            worst = std::max(worst, d < 0 ? -d : d);
        }
    return worst;
}

/// A PNG of 16-bit grey `samples` (`width` x their count / width, top row first), no other chunk.
inline std::string png16_grey(int width, const std::vector<std::uint16_t>& samples) {
    const int height = static_cast<int>(samples.size()) / width;
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const std::uint16_t v = samples[static_cast<std::size_t>(y * width + x)];
            raw += static_cast<char>(v >> 8);
            raw += static_cast<char>(v & 0xFF);
        }
    }
    std::string packed(compressBound(static_cast<uLong>(raw.size())), '\0');
    uLongf size = packed.size();
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    const std::string header = be32(static_cast<std::uint32_t>(width)) +
                               be32(static_cast<std::uint32_t>(height)) + std::string("\x10\0\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) + png_chunk("IDAT", packed) +
           png_chunk("IEND", "");
}

}  // namespace velkaro::test
