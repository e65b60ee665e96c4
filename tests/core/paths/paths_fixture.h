// Small pictures drawn as text and jobs around them, for the contour and clearing tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/model/bitmap.h"
#include "core/model/job.h"

namespace velkaro::test {

/// A picture from rows of text: '#' black, anything else white.
inline Bitmap picture_from(const std::vector<std::string>& rows) {
    Bitmap b(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (rows[y][x] == '#') b.set_pixel(x, y, kBlack);
    return b;
}

/// A fresh folder for one test: the program folder whose "tmp" receives the debug pictures.
inline std::filesystem::path fresh_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "velkaro_paths" /
                                      (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// A job holding `picture` as if it had just been loaded, with its program folder in `folder`.
inline Job job_with(const Bitmap& picture, const std::filesystem::path& folder) {
    Job job;
    job.picture.obraz = picture;
    job.picture.maxx = picture.width();
    job.picture.maxy = picture.height();
    job.folders.katgl = folder.string();
    return job;
}

}  // namespace velkaro::test
