// What the point-cloud, PLY and STL writers share: the relief point of a pixel, the brightness
// range measured first under analysis mode 1, and the status text.
#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/output_file.h"
#include "core/model/event_pump.h"
#include "core/model/job.h"
#include "core/model/ui_port.h"
#include "core/relief/brightness.h"
#include "core/relief/coord_text.h"

namespace velkaro {

/// The relief point of pixel (x, y) of the working picture: genruchnpk of its brightness (its
/// 16-bit samples' with 16-bit depth), with Y counted from the bottom row as in the relief G-code,
/// so the meshes are not mirrored against it.
inline blxyz relief_point(Job& job, UiPort& ui, int x, int y) {
    double procgleb = 0;
    return genruchnpk(depth_brightness(job, x, y), x, job.picture.obraz.height() - 1 - y, job.params.coile,
                      job.params, job.relief.stats, ui, procgleb, depth_white(job));
}

/// relief_point pixel by pixel, with the depth of each brightness, the X of each column and the
/// coordinate texts worked out once for the whole picture.
class ReliefPoints {
  public:
    /// Bytes put_texts may write.
    static constexpr std::size_t kTextRoom = 3 * sizeof(CoordText::Text::text) + 2;

    /// For the picture, parameters and brightness statistics the job holds now.
    ReliefPoints(Job& job, UiPort& ui);

    /// relief_point(job, ui, x, y), with the same warning.
    blxyz point(int x, int y) {
        const float z = level(x, y).z;
        return {column_mm_[static_cast<std::size_t>(x)], row_mm(y), z};
    }
    /// Writes the r2c texts of point (x, y) separated by `sep` at `to`, with room for
    /// kTextRoom bytes, and returns where they end.
    char* put_texts(char* to, int x, int y, char sep) {
        const std::size_t j = level_index(x, y);
        row_mm(y);
        to = CoordText::put(to, column_text_[static_cast<std::size_t>(x)]);
        *to++ = sep;
        to = CoordText::put(to, row_text_);
        *to++ = sep;
        return CoordText::put(to, z_text_[j]);
    }

  private:
    std::size_t level_index(int x, int y) {
        const auto j = static_cast<std::size_t>(deep_ ? deep_->brightness(x, y)
                                                      : oddjasn(job_.picture.obraz.pixel(x, y)));
        if (levels_[j].warn) warn(levels_[j].z);
        return j;
    }
    const DepthLevel& level(int x, int y) { return levels_[level_index(x, y)]; }
    float row_mm(int y) {
        if (y != row_) set_row(y);
        return row_mm_;
    }
    void set_row(int y);
    void warn(float z);

    Job& job_;
    UiPort& ui_;
    CoordText coords_;
    const DeepSamples* deep_;  // the samples whose brightness gives the depth, or none for 8 bits
    DepthLevels levels_;
    std::vector<CoordText::Text> z_text_;
    std::vector<float> column_mm_;
    std::vector<CoordText::Text> column_text_;
    int row_ = -1;
    float row_mm_ = 0;
    CoordText::Text row_text_;
};

/// Text lines gathered in a buffer of about 64 KiB before they go to the file; lines are
/// written in place, so a line costs no copy of its own. Call flush() before committing the file.
class LineBatch {
  public:
    /// Bytes a line written from room() may take, CR LF included.
    static constexpr std::size_t kLineRoom = 256;

    explicit LineBatch(OutputFile& out) : out_(out), buffer_(new char[kPiece + kLineRoom]) {}
    /// Where the next line goes: kLineRoom bytes of room.
    char* room() { return buffer_.get() + used_; }
    /// Ends the line written from room() up to `end` with CR LF.
    void end_line(char* end) {
        end[0] = '\r';
        end[1] = '\n';
        used_ = static_cast<std::size_t>(end + 2 - buffer_.get());
        if (used_ >= kPiece) flush();
    }
    void flush() {
        out_.write(std::string_view(buffer_.get(), used_));
        used_ = 0;
    }

  private:
    static constexpr std::size_t kPiece = 64 * 1024;
    OutputFile& out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

static_assert(ReliefPoints::kTextRoom + 2 <= LineBatch::kLineRoom, "a point's line fits its room");

/// One line per pixel of the working picture, top row first (at the highest Y): the r2c texts of its relief
/// point separated by `sep`. The gauge moves after each row; throws Cancelled when the user asked to stop.
void write_point_lines(Job& job, UiPort& ui, LineBatch& lines, char sep);

/// Measures the picture's brightness range (testjasnosci) when `rodz_anal` is 1.
void measure_brightness_if_needed(Job& job, UiPort& ui);

/// txt_generating " " txt_chmurap ": " naplbmp " x=" W*coile "mm, y=" H*coile "mm", the sizes
/// rounded half to even.
std::string relief_status_text(const Job& job);

/// Error "No picture is loaded" unless the working picture has at least one pixel.
void require_picture(const Job& job);

}  // namespace velkaro
