// Loading a large JPEG: decoding alone and the whole load (decode and tmp.bmp), CPU and wall time;
// first the metafile path's peak memory on a tiny metafile that asks for a huge frame.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "core/io/output_file.h"
#include "core/picture/jpeg_decode.h"
#include "core/picture/picture_load.h"

namespace {

using namespace velkaro;

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A deterministic photo-like RGB picture (gradients, a disc and noise) compressed at quality 90.
std::string make_jpeg(int width, int height) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) % 9) - 4;
            const long dx = x - width / 2, dy = y - height / 2;
            const bool disc = dx * dx + dy * dy < static_cast<long>(height) * height / 9;
            const int base = disc ? 200 - static_cast<int>(dx * 60 / width) : 40 + y * 150 / height;
            row[3 * x] = static_cast<unsigned char>(std::clamp(base + noise, 0, 255));
            row[3 * x + 1] = static_cast<unsigned char>(std::clamp(base - 20 + noise, 0, 255));
            row[3 * x + 2] = static_cast<unsigned char>(std::clamp(base + 30 * x / width + noise, 0, 255));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    jpeg_destroy_compress(&c);
    return bytes;
}

long peak_kib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A non-placeable metafile of a few records whose window extent, 10492 x 10533, makes the frame:
// it is drawn scaled down to 8192 pixels a side.
std::string large_frame_metafile() {
    const std::vector<std::uint16_t> records = {
        5, 0, 0x020C, 10533, 10492,        // window extent
        7, 0, 0x02FC, 0,     0,     0, 0,  // black solid brush
        4, 0, 0x012D, 0,                   // selected
        7, 0, 0x041B, 5266,  5246,  0, 0,  // rectangle over the top left quarter
        3, 0, 0};                          // end
    const auto total = static_cast<std::uint32_t>(9 + records.size());
    std::vector<std::uint16_t> words = {1, 9, 0x0300, static_cast<std::uint16_t>(total), 0, 1, 7, 0, 0};
    words.insert(words.end(), records.begin(), records.end());
    std::string bytes;
    for (auto w : words) bytes += {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
    return bytes;
}

// The metafile path (read, play, tmp.bmp) must stay within about 12 bytes per pixel of the
// picture it makes, measured as the growth of the peak resident memory; it runs first, before
// anything else has raised the peak.
bool metafile_memory(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "large.wmf";
    {
        OutputFile out(file);
        out.write(large_frame_metafile());
        out.commit();
    }
    Folders folders;
    folders.katgl = folder.string();
    const long before = peak_kib();
    const double c0 = cpu_seconds(), w0 = wall_seconds();
    std::string note;
    const Bitmap picture = wczytaj_plik_obrazka(file, folders, &note);
    const double cpu = cpu_seconds() - c0, wall = wall_seconds() - w0;
    const double pixels = double(picture.width()) * picture.height();
    const double per_pixel = (peak_kib() - before) * 1024.0 / pixels;
    std::printf("metafile %s: CPU %.3f s, wall %.3f s, peak memory +%.0f MB = %.2f bytes/pixel (budget 12)\n",
                note.c_str(), cpu, wall, (peak_kib() - before) / 1024.0, per_pixel);
    return per_pixel <= 12;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "velkaro_picture_bench";
    const int width = argc > 3 ? std::atoi(argv[2]) : 6000;
    const int height = argc > 3 ? std::atoi(argv[3]) : 4000;
    std::filesystem::create_directories(folder);
    const bool metafile_ok = metafile_memory(folder);

    const std::string jpeg = make_jpeg(width, height);
    const std::filesystem::path file = folder / "bench.jpg";
    {
        OutputFile out(file);
        out.write(jpeg);
        out.commit();
    }
    std::printf("picture %d x %d (%.1f Mpx), JPEG %.1f MB\n", width, height, width * 1e-6 * height,
                jpeg.size() / 1e6);

    double c0 = cpu_seconds(), w0 = wall_seconds();
    const Bitmap decoded = decode_jpeg(jpeg);
    std::printf("decode only:            CPU %.3f s, wall %.3f s\n", cpu_seconds() - c0, wall_seconds() - w0);

    Folders folders;
    folders.katgl = folder.string();
    c0 = cpu_seconds();
    w0 = wall_seconds();
    const Bitmap loaded = wczytaj_plik_obrazka(file, folders);
    std::printf("load (read, decode, tmp.bmp): CPU %.3f s, wall %.3f s\n", cpu_seconds() - c0,
                wall_seconds() - w0);
    std::filesystem::remove_all(folder);
    return loaded == decoded && metafile_ok ? 0 : 1;
}
