// What the point-cloud, PLY and STL writers share: the relief point of a pixel, the brightness
// range measured first under analysis mode 1, and the status text.
#pragma once

#include <string>

#include "core/io/output_file.h"
#include "core/job.h"
#include "core/relief/brightness.h"
#include "core/ui_port.h"

namespace velkaro {

/// The relief point of pixel (x, y) of the working picture: genruchnpk of its brightness.
inline blxyz relief_point(Job& job, UiPort& ui, int x, int y) {
    return genruchnpk(oddjasn(job.picture.obraz.pixel(x, y)), x, y, job.params.coile, job.params,
                      job.relief.stats, ui);
}

/// Text lines gathered in pieces of about 64 KiB before they go to the file, so a line costs no
/// copy of its own. Call flush() before committing the file.
class LineBatch {
  public:
    explicit LineBatch(OutputFile& out) : out_(out) { text.reserve(kPiece + 1024); }
    /// Ends the line being built in `text` with CR LF.
    void end_line() {
        text += "\r\n";
        if (text.size() >= kPiece) flush();
    }
    void flush() {
        out_.write(text);
        text.clear();
    }
    std::string text;  ///< the lines so far; writers append to it

  private:
    static constexpr std::size_t kPiece = 64 * 1024;
    OutputFile& out_;
};

/// Measures the picture's brightness range (testjasnosci) when `rodz_anal` is 1.
void measure_brightness_if_needed(Job& job, UiPort& ui);

/// txt_generating " " txt_chmurap ": " naplbmp " x=" W*coile "mm, y=" H*coile "mm", the sizes
/// rounded half to even.
std::string relief_status_text(const Job& job);

/// Error "No picture is loaded" unless the working picture has at least one pixel.
void require_picture(const Job& job);

}  // namespace velkaro
