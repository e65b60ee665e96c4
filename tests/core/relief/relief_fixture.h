// Shared set-up of the relief generator tests: small pictures, texts, a fixed clock, file reading.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/file_io.h"
#include "core/model/job.h"
#include "core/text/date_format.h"
#include "support/fake_ui.h"
#include "support/fixed_time.h"

namespace velkaro::test {

/// A job whose picture has the given grey brightness rows, top row first, with English texts.
inline Job grey_job(const std::vector<std::vector<int>>& rows) {
    Job job;
    const int h = static_cast<int>(rows.size()), w = h ? static_cast<int>(rows[0].size()) : 0;
    job.picture.obraz = Bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            job.picture.obraz.set_pixel(x, y, rgb(rows[y][x], rows[y][x], rows[y][x]));
    job.picture.maxx = w;
    job.picture.maxy = h;
    job.picture.naplbmp = "face.bmp";
    LanguageTexts& t = job.texts;
    t.txt_zrodlo = "Source";
    t.txt_srednfreza = "Cutter diameter";
    t.txt_wielkosc = "Size";
    t.txt_strategy = "Strategy";
    t.txt_white = "white";
    t.txt_black = "black";
    t.txt_najjasniejszy = "brightest";
    t.txt_najciemniejszy = "darkest";
    t.txt_step = "step";
    t.txt_przebieg = "course";
    t.txt_frame = "frame";
    t.txt_zapiswplk = "Saved in file";
    t.txt_testjas = "brightness testing";
    return job;
}

/// The worked-example picture: top row 255, 0, 0; bottom row 255, 255, 128.
inline Job worked_example_job() {
    return grey_job({{255, 0, 0}, {255, 255, 128}});
}

/// A generator run's settings: a name, the change to the default settings, which generator.
struct ReliefVariant {
    const char* name;
    std::function<void(JobParams&)> set;
    bool czy_25d;
};

/// Settings that between them reach every kind of line and move the two generators write.
inline std::vector<ReliefVariant> relief_variants() {
    return {
        {"default", [](JobParams&) {}, false},
        {"feed_frame",
         [](JobParams& p) {
             p.czyuwzglgl = 1;
             p.czyramka = 1;
         },
         false},
        {"plusx_passes",
         [](JobParams& p) {
             p.direction = 1;
             p.czy1przebieg = false;
             p.z_maxgleb = -5;
         },
         false},
        {"unnumbered_cutter",
         [](JobParams& p) {
             p.czy_gennrl = 0;
             p.czyuwzgl_frez = 1;
             p.czykrpocalk = false;
         },
         false},
        {"plain_25d", [](JobParams&) {}, true},
        {"frame_feed_25d",
         [](JobParams& p) {
             p.czyramka = 1;
             p.czyuwzglgl = 1;
         },
         true},
    };
}

/// A fresh folder for one test's files.
inline std::filesystem::path temp_folder(const std::string& name) {
    const auto dir = std::filesystem::path(testing::TempDir()) / ("relief_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// The file's lines without their CR LF ends; fails the test when a line lacks CR LF.
inline std::vector<std::string> file_lines(const std::filesystem::path& file) {
    const std::string text = read_file(file);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "line without CR LF at byte " << start;
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

/// Lines from index `from` on.
inline std::vector<std::string> tail(const std::vector<std::string>& lines, std::size_t from) {
    return from < lines.size() ? std::vector<std::string>(lines.begin() + from, lines.end())
                               : std::vector<std::string>{};
}

/// The lines of the expected program of end-to-end case `name` (tests/cases/NAME/expected.cnc).
inline std::vector<std::string> case_lines(const std::string& name) {
    return file_lines(std::filesystem::path(VELKARO_TEST_DATA) / ".." / "cases" / name / "expected.cnc");
}

}  // namespace velkaro::test
