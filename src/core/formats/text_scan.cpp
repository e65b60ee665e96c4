// Number texts of the model-file readers.
#include "core/formats/text_scan.h"

#include <charconv>
#include <cmath>

#include "core/text/number_format.h"

namespace velkaro {

bool parse_float_text(std::string_view text, char decimal_mark, char other_mark, float& value) {
    char small[64];
    std::string large;
    char* out = small;
    if (text.size() > sizeof small) {
        large.resize(text.size());
        out = large.data();
    }
    std::size_t i = 0, len = 0;
    if (!text.empty() && text[0] == '-') out[len++] = text[i++];
    bool digits = false, mark = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if ((c == decimal_mark || c == other_mark) && !mark) {
            mark = true;
            out[len++] = '.';
            continue;
        } else {
            return false;
        }
        out[len++] = c;
    }
    if (!digits) return false;
    // Rounded once, straight from the decimal text to the nearest float.
    float v = 0;
    const auto r = std::from_chars(out, out + len, v);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the float range: too large is refused, too small (only zeros before the mark) is 0.
        const std::string_view whole =
            std::string_view(out, len).substr(0, std::string_view(out, len).find('.'));
        if (whole.find_first_of("123456789") != std::string_view::npos) return false;
        v = 0;
    } else if (r.ec != std::errc() || r.ptr != out + len) {
        return false;
    }
    value = v;
    return true;
}

double zaokr_coord(float v, int places) {
    if (!std::isfinite(v) || std::fabs(v) >= 8388608.0f) return v;
    if (places != 4) return zaokr(v, places);
    // zaokr(v, 4) without its general loops: below 2^23 the scaled value is under 2^37, so adding
    // the half is exact in double and floor rounds the half away from zero, as zaokr does.
    const double t = std::floor(10000.0 * std::fabs(static_cast<double>(v)) + 0.5);
    if (t == 0) return 0;
    return static_cast<double>(static_cast<long double>(v < 0 ? -t : t) / 10000.0L);
}

}  // namespace velkaro
