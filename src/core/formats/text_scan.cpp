// Number texts of the model-file readers.
#include "core/formats/text_scan.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "core/text/number_format.h"

namespace velkaro {

namespace {

// The powers of ten a float holds exactly.
constexpr float kFloatTens[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The usual number text, an optional "-", digits, then perhaps a mark and more digits, whose
// digits make an integer below 2^24 with at most ten of them after the mark: both that integer
// and the power of ten are exact floats, so one float division rounds the value once, to the
// nearest float, as the full conversion does. False, leaving `value`, for any other text.
bool parse_short_float(std::string_view text, char decimal_mark, char other_mark, float& value) {
    constexpr std::uint32_t kExactBelow = 1u << 24;
    std::size_t i = 0;
    const std::size_t n = text.size();
    const bool negative = n > 0 && text[0] == '-';
    if (negative) ++i;
    std::uint32_t digits = 0;
    const std::size_t whole_from = i;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = digits * 10 + static_cast<std::uint32_t>(text[i] - '0');
        if (digits >= kExactBelow) return false;
    }
    if (i == whole_from) return false;
    std::size_t decimals = 0;
    if (i < n && (text[i] == decimal_mark || text[i] == other_mark)) {
        const std::size_t from = ++i;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            digits = digits * 10 + static_cast<std::uint32_t>(text[i] - '0');
            if (digits >= kExactBelow) return false;
        }
        decimals = i - from;
        if (decimals == 0 || decimals >= std::size(kFloatTens)) return false;
    }
    if (i != n) return false;
    const float v = static_cast<float>(digits) / kFloatTens[decimals];
    value = negative ? -v : v;
    return true;
}

}  // namespace

bool parse_float_text(std::string_view text, char decimal_mark, char other_mark, float& value) {
    if (parse_short_float(text, decimal_mark, other_mark, value)) return true;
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
