// The controller's reading of G-code: words, modal state, the codes that stop the machine, and
// arcs cut into chords whose distance from the arc stays within the tolerance.
#include "core/formats/gcode_moves.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "core/formats/gcode_arc.h"
#include "core/formats/line_file.h"
#include "core/formats/line_pipeline.h"
#include "core/formats/text_scan.h"
#include "core/io/big_memory.h"
#include "core/io/work_threads.h"
#include "core/text/error.h"
#include "core/text/number_format.h"

namespace velkaro {

namespace {

// This is the factor applied to every length given under G20.
constexpr double kMmPerInch = 25.4;

// The powers of ten a double holds exactly; std::pow returns these same values for them.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Exponents 0 to 22 come from the table; larger ones are left to std::pow, which may return
// infinity.
double power_of_ten(int n) {
    return n < static_cast<int>(std::size(kExactTens)) ? kExactTens[n] : std::pow(10.0, n);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// read_gcode_number of any text, one character at a time.
bool read_number_slowly(std::string_view s, std::size_t& i, double& value) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    // Only one sign is taken; a second sign leaves no digit, and the text is refused.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, scale = 0, kept = 0;
    bool mark = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            // Only 18 significant digits are kept, so the mantissa stays below 10^18 and fits in
            // uint64. Leading zeros are not counted, so "0.000123" keeps all of its digits.
            if (kept < 18) {
                mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
                if (mantissa != 0) ++kept;
                if (mark) ++scale;
            } else if (!mark) {
                // Later fraction digits are dropped instead, because they only change the value
                // below the kept precision.
                --scale;  // a digit beyond the kept ones still counts in the whole part
            }
        } else if ((c == '.' || c == ',') && !mark) {
            mark = true;
        } else if (c != ' ' && c != '\t') {
            break;
        }
    }
    // A sign with no digits is not a number, even though `i` has already moved past it.
    if (digits == 0) return false;
    double v = static_cast<double>(mantissa);
    if (scale > 0)
        v /= power_of_ten(scale);
    else if (scale < 0)
        v *= power_of_ten(-scale);
    value = negative ? -v : v;
    // A huge whole part can overflow to infinity through power_of_ten, and such a value is
    // refused.
    return std::isfinite(value);
}

// Marks `b` as refused for `why` at the word `word` with `value`; false, for parse to return.
bool refuse(GcodeMoveReader::Block& b, Refusal why, char word, double value = 0) {
    // The word and its value are kept so refusal_reason can name them in the message later.
    b.refusal = why;
    b.word = word;
    b.word_value = value;
    return false;
}

std::string word_text(char word, double value) {
    // The value is always written with '.', whatever the regional decimal separator.
    return std::string(1, word) + format_general(value, '.');
}

}  // namespace

std::string refusal_reason(Refusal why, char word, double value, int motion) {
    // `g` is used only by the motion messages; motion may be -1 when no motion mode is set.
    const std::string g = "G" + std::to_string(motion);
    switch (why) {
        case Refusal::none:
            break;
        case Refusal::not_a_word:
            // Printable ASCII is shown quoted; any other byte is only described.
            return word >= 33 && word < 127 ? std::string("'") + word + "' where a word's letter belongs"
                                            : "a character where a word's letter belongs";
        case Refusal::bad_number:
            return std::string(1, word) + " without a valid number";
        case Refusal::repeated_word:
            return std::string(1, word) + " given twice";
        case Refusal::unsupported_code:
            return "unsupported code " + word_text(word, value);
        case Refusal::unsupported_word:
            return "unsupported word " + std::string(1, word);
        case Refusal::axes_without_motion:
            return "axis words without a motion mode";
        case Refusal::dwell_without_time:
            return "G4 without a dwell time";
        case Refusal::arc_without_end:
            return g + " without axis words";
        case Refusal::no_feed:
            return g + " without a feed rate";
        case Refusal::bad_arc:
            return g + " whose centre or radius does not fit its end point";
    }
    // This is reached for Refusal::none or for a value outside the enumerators.
    return "refused";
}

std::string refused_lines_text(const RefusedLines& r) {
    // With nothing refused, the text is empty, so the caller has nothing to show.
    if (r.count == 0) return "";
    if (r.count == 1)
        return "1 line GRBL would refuse was skipped: line " + std::to_string(r.first_line) + ": " +
               r.first_reason;
    return std::to_string(r.count) + " lines GRBL would refuse were skipped, the first line " +
           std::to_string(r.first_line) + ": " + r.first_reason;
}

bool read_gcode_number(std::string_view s, std::size_t& i, double& value) {
    // The usual number, digits with perhaps one mark and at most 18 digits in all, in one pass;
    // anything else (blanks inside the number, more digits, no digit) the slow way.
    const std::size_t n = s.size();
    std::size_t k = i;
    while (k < n && is_blank(s[k])) ++k;
    bool negative = false;
    if (k < n && (s[k] == '-' || s[k] == '+')) negative = s[k++] == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, scale = 0;
    // `digits` counts leading zeros too, so "0000000000000000001" (19 digits) goes the slow way.
    for (; k < n && is_digit(s[k]); ++k, ++digits)
        mantissa = mantissa * 10 + static_cast<unsigned>(s[k] - '0');
    if (k < n && (s[k] == '.' || s[k] == ',')) {
        for (++k; k < n && is_digit(s[k]); ++k, ++digits, ++scale)
            mantissa = mantissa * 10 + static_cast<unsigned>(s[k] - '0');
    }
    std::size_t end = k;  // blanks after the number belong to it
    while (end < n && is_blank(s[end])) ++end;
    // A digit or mark after blanks means the number goes on, as in "1 2"; only the slow reader
    // joins such parts.
    const bool goes_on = end < n && (is_digit(s[end]) || s[end] == '.' || s[end] == ',');
    // The fast path keeps scale at 18 or less, which is inside kExactTens. For example, "-12,5"
    // gives mantissa 125 and scale 1, so the value is -12.5.
    if (digits == 0 || digits > 18 || goes_on) return read_number_slowly(s, i, value);
    // `i` moves only on the fast path; the slow reader moves it itself.
    i = end;
    double v = static_cast<double>(mantissa);
    if (scale > 0) v /= kExactTens[scale];
    value = negative ? -v : v;
    return std::isfinite(value);
}

GcodeMoveReader::GcodeMoveReader(MoveStream& out, double arc_tolerance_mm)
    : out_(out), tolerance_(arc_tolerance_mm > 0 ? arc_tolerance_mm : kArcToleranceMm) {}

bool GcodeMoveReader::parse(std::string_view text, Block& b) {
    // Each bit stands for a letter A to Z; G and M words may repeat within a line.
    unsigned seen = 0;  // letters given once only
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // A comment with no ')' runs to the end of the line: `i` ends past the text and the loop
        // stops.
        if (c == '(') {
            while (i < text.size() && text[i] != ')') ++i;
            ++i;
            continue;
        }
        // A ';' makes the rest of the line a comment.
        if (c == ';') break;
        if (is_blank_or_control(c)) {
            ++i;
            continue;
        }
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // Any character that is not a letter, such as a digit or '#', refuses the line.
        if (c < 'A' || c > 'Z') return refuse(b, Refusal::not_a_word, c);
        ++i;
        double v = 0;
        if (!read_gcode_number(text, i, v)) return refuse(b, Refusal::bad_number, c);
        if (c != 'G' && c != 'M') {
            // c - 'A' is 0 to 25, so each bit fits in a 32-bit unsigned value.
            const unsigned bit = 1u << (c - 'A');
            if (seen & bit) return refuse(b, Refusal::repeated_word, c, v);
            seen |= bit;
        }
        switch (c) {
            case 'G': {
                int g = 0, tenth = 0;
                if (v >= 0 && v < 1000 && v == static_cast<int>(v)) {
                    g = static_cast<int>(v);  // the common whole code, without the library's rounding
                } else {
                    const double whole = std::trunc(v);
                    g = static_cast<int>(std::fmin(std::fabs(whole), 1000.0));
                    // The first decimal digit is kept as `tenth`: G92.1 gives 92 and 1, while
                    // G38.2 gives tenth 2 and is refused below.
                    tenth = static_cast<int>(std::lround((std::fabs(v) - std::fabs(whole)) * 10));
                }
                // Only G92.1, G28.1, G30.1, G91.1 and G43.1 may have a decimal.
                if (tenth != 0 && !(g == 92 && tenth == 1) && !(g == 28 && tenth == 1) &&
                    !(g == 30 && tenth == 1) && !(g == 91 && tenth == 1) && !(g == 43 && tenth == 1))
                    return refuse(b, Refusal::unsupported_code, c, v);
                // The absolute value was used above to split the code, so a negative code is
                // refused only here.
                if (v < 0) return refuse(b, Refusal::unsupported_code, c, v);
                if (g <= 3) {
                    // G0 to G3 set the motion mode and G80 cancels it with -1; a block with no
                    // motion word keeps the value that run reads as "not given".
                    b.motion = g;
                } else if (g == 80) {
                    b.motion = -1;
                } else if (g == 17 || g == 18 || g == 19) {
                    b.plane = g;
                } else if (g == 20 || g == 21) {
                    b.units = g;
                } else if (g == 90 || (g == 91 && tenth == 0)) {
                    b.distance = g;
                } else if (g == 93 || g == 94) {
                    b.feed_mode = g;
                } else if (g == 4 || g == 10 || g == 53 || ((g == 28 || g == 30) && tenth == 0)) {
                    // G4, G10, G53, G28 and G30 are the non-modal codes that run acts on.
                    b.non_modal = g;
                } else if (g == 92) {
                    // 921 stands for G92.1, which clears the offsets.
                    b.non_modal = tenth == 0 ? 92 : 921;
                } else if (!(g == 28 || g == 30 || g == 40 || g == 43 || g == 49 || g == 61 || g == 91 ||
                             (g >= 54 && g <= 59))) {
                    return refuse(b, Refusal::unsupported_code, c, v);
                }
                break;
            }
            case 'M': {
                const int m = static_cast<int>(std::fmin(std::fabs(v), 1000.0));
                // M must be a nonnegative whole number; M1000 or more is capped to 1000 and so
                // does not equal v, and is refused.
                if (v < 0 || v != m) return refuse(b, Refusal::unsupported_code, c, v);
                // M0, M1, M2 and M30 are program flow, M3 to M5 spindle, and M7 to M9 coolant.
                if (m == 0 || m == 1 || m == 2 || m == 30)
                    b.flow = m;
                else if (m >= 3 && m <= 5)
                    b.spindle = m;
                else if (m >= 7 && m <= 9)
                    b.coolant = m;
                else
                    return refuse(b, Refusal::unsupported_code, c, v);
                break;
            }
            case 'X':
            case 'Y':
            case 'Z':
                // X, Y and Z are adjacent in ASCII, so they map to indices 0 to 2; I, J and K map
                // the same way.
                b.xyz[c - 'X'] = v;
                b.has_axis[c - 'X'] = true;
                break;
            case 'I':
            case 'J':
            case 'K':
                b.ijk[c - 'I'] = v;
                b.has_ijk[c - 'I'] = true;
                break;
            case 'F':
                b.f = v;
                b.has_f = true;
                break;
            case 'P':
                b.p = v;
                b.has_p = true;
                break;
            case 'R':
                b.r = v;
                b.has_r = true;
                break;
            case 'S':
                b.s = v;
                b.has_s = true;
                break;
            case 'L':
            case 'N':
            case 'T':
                // Line numbers, tool numbers and L are read and ignored.
                break;
            default:
                // Other letters, such as A, B or H, are refused.
                return refuse(b, Refusal::unsupported_word, c, v);
        }
    }
    return true;
}

void GcodeMoveReader::read_block(std::string_view text, Block& b) {
    // The Block is reused for every line, so it is reset to its defaults first.
    b = Block{};
    // The untrimmed size is kept, since it feeds the byte count that bounds the arc chords.
    b.text_bytes = text.size();
    const std::string_view t = trim_view(text);
    // Blank lines, '$' lines and '%' lines leave runs false with no refusal, so take counts them
    // but neither runs nor refuses them.
    if (t.empty() || t.front() == '$' || t.front() == '%') return;
    b.runs = parse(t, b);
}

void GcodeMoveReader::take(const Block& b) {
    // Every line counts, skipped ones too, so move line numbers match the file; the + 1 is the
    // line's newline.
    ++line_;
    bytes_ += b.text_bytes + 1;
    if (b.runs)
        run(b);
    else if (b.refusal != Refusal::none)
        refused(b, b.refusal, 0);
}

void GcodeMoveReader::refused(const Block& b, Refusal why, int motion) {
    RefusedLines& r = out_.refused;
    // Every refused line is counted, but only the first one's number and reason are kept.
    if (r.count++ > 0) return;
    r.first_line = line_;
    r.first_reason = refusal_reason(why, b.word, b.word_value, motion);
}

void GcodeMoveReader::stop(float dwell_s) {
    pending_stop_ = true;
    // Dwells add up until the next move, which carries both the stop and the total dwell.
    pending_dwell_ += dwell_s;
}

void GcodeMoveReader::add_move(double x, double y, double z, bool rapid, double feed) {
    // Rapids are stored with feed 0, so they never share a setting with cutting moves.
    const MoveSetting setting{rapid ? 0 : feed, pending_dwell_};
    std::vector<MoveSetting>& settings = out_.settings;
    // A new setting is added only when the feed or dwell differs from the last one. For example,
    // three G1 F100 moves with no dwell share one setting.
    if (settings.empty() || settings.back().feed_mm_per_min != setting.feed_mm_per_min ||
        settings.back().dwell_s != setting.dwell_s) {
        if (settings.size() >= kMaxMoveSettings)
            throw Error("G-code line " + std::to_string(line_) + ": too many changes of feed");
        settings.push_back(setting);
    }
    MachineMove m;
    m.x_mm = x;
    m.y_mm = y;
    m.z_mm = z;
    m.line = line_;
    // A move points to the last setting, which is always the one that matches it.
    m.setting = static_cast<std::uint32_t>(settings.size() - 1);
    m.rapid = rapid;
    m.stop_before = pending_stop_;
    out_.moves.push_back(m);
    // The stop and dwell are used once and then cleared, so the next move starts with none.
    pending_stop_ = false;
    pending_dwell_ = 0;
    pos_[0] = x;
    pos_[1] = y;
    pos_[2] = z;
}

void GcodeMoveReader::run(const Block& b) {
    // The block's own words override the modal state only for checking; the state itself changes
    // only after the line is accepted.
    const bool inches = b.units ? b.units == 20 : inches_;
    const bool relative = b.distance ? b.distance == 91 : relative_;
    const bool inverse = b.feed_mode ? b.feed_mode == 93 : inverse_time_;
    // -2 means the line gave no motion word, so the last motion mode holds.
    const int motion = b.motion != -2 ? b.motion : motion_;
    const int plane = b.plane ? b.plane : plane_;
    const double unit = inches ? kMmPerInch : 1.0;

    // Axis words belong to the motion unless G10, G28, G30 or G92 takes them.
    const bool axes_to_motion =
        b.any_axis() && b.non_modal != 10 && b.non_modal != 28 && b.non_modal != 30 && b.non_modal != 92;
    // For example, "G80 X5" is refused.
    if (axes_to_motion && motion < 0) return refused(b, Refusal::axes_without_motion, motion);
    // G4 needs a P word of zero or more.
    if (b.non_modal == 4 && !(b.has_p && b.p >= 0)) return refused(b, Refusal::dwell_without_time, 4);
    // G2 or G3 with no axis word is refused, even though it would only set the mode.
    if ((b.motion == 2 || b.motion == 3) && !b.any_axis())
        return refused(b, Refusal::arc_without_end, b.motion);
    double target[3];
    // A missing axis keeps its position; G53 takes machine coordinates without offsets; relative
    // mode adds to the position; otherwise the G92 offset is added. For example, with offset X10,
    // X5 targets 15.
    for (int a = 0; a < 3; ++a) {
        if (!b.has_axis[a])
            target[a] = pos_[a];
        else if (b.non_modal == 53)
            target[a] = b.xyz[a] * unit;
        else if (relative)
            target[a] = pos_[a] + b.xyz[a] * unit;
        else
            target[a] = b.xyz[a] * unit + offset_[a];
    }
    double feed = feed_;
    // Under inverse time, F is not a rate, so it never becomes the modal feed.
    if (b.has_f && !inverse) feed = b.f * unit;
    const bool moves = axes_to_motion && motion >= 0;
    if (moves && motion >= 1) {
        // G1 to G3 need a feed: under inverse time, an F above 0 on the same line; otherwise the
        // modal or new feed must be above 0.
        if (inverse ? !(b.has_f && b.f > 0) : !(feed > 0)) return refused(b, Refusal::no_feed, motion);
    }
    ArcShape arc;
    // The arc is planned before any state changes, so a refused arc leaves the reader exactly as
    // it was.
    if (moves && motion >= 2 && !plan_arc(b, target, plane, motion == 2, unit, arc))
        return refused(b, Refusal::bad_arc, motion);

    // From here the line is accepted: modal state first, then the stops, then motion.
    if (b.has_f && !inverse) feed_ = feed;
    if (b.has_s && b.s != spindle_speed_) {
        // A new spindle speed stops the machine unless the spindle is in the M5 state.
        if (spindle_ != 5) stop(0);
        spindle_speed_ = b.s;
    }
    if (b.spindle && b.spindle != spindle_) {
        stop(0);
        spindle_ = b.spindle;
    }
    if (b.coolant >= 0) {
        // M7 sets bit 1 and M8 sets bit 2, so M7 then M8 gives 3; M9 clears both, and any change
        // stops the machine.
        const int c = b.coolant == 9 ? 0 : coolant_ | (b.coolant == 7 ? 1 : 2);
        if (c != coolant_) stop(0);
        coolant_ = c;
    }
    // The dwell time is added to the stop that the next move will carry.
    if (b.non_modal == 4) stop(static_cast<float>(b.p));
    plane_ = plane;
    inches_ = inches;
    relative_ = relative;
    inverse_time_ = inverse;
    motion_ = motion;

    if (b.non_modal == 92) {
        // The offset makes the current position read as the given value: at X10, G92 X0 sets the
        // offset to 10.
        for (int a = 0; a < 3; ++a)
            if (b.has_axis[a]) offset_[a] = pos_[a] - b.xyz[a] * unit;
    } else if (b.non_modal == 921) {
        offset_[0] = offset_[1] = offset_[2] = 0;
    } else if (b.non_modal == 28 || b.non_modal == 30) {
        // The stored position is the machine's origin unless the machine was told otherwise.
        if (b.any_axis()) add_move(target[0], target[1], target[2], true, 0);
        // Both rapids are added before any motion of the line, and axis words here never reach the
        // motion, because axes_to_motion is false for G28 and G30.
        add_move(0, 0, 0, true, 0);
    }

    if (moves) {
        if (motion <= 1) {
            double f = feed;
            if (motion == 1 && inverse) {
                const double d0 = target[0] - pos_[0], d1 = target[1] - pos_[1], d2 = target[2] - pos_[2];
                // Under inverse time the feed is F times the distance, so the move takes 1/F
                // minutes: F2 over 10 mm gives 20 mm/min.
                f = b.f * std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
            }
            add_move(target[0], target[1], target[2], motion == 0, f);
        } else {
            add_arc(arc, b, target, feed);
        }
    }

    if (b.flow >= 0) {
        // Every program-flow code stops the machine; M2 and M30 also reset the modes to G1, G17,
        // G90, G94, M5 and coolant off.
        stop(0);
        if (b.flow == 2 || b.flow == 30) {
            motion_ = 1;
            plane_ = 17;
            relative_ = false;
            inverse_time_ = false;
            spindle_ = 5;
            coolant_ = 0;
        }
    }
}

bool GcodeMoveReader::plan_arc(const Block& b, const double target[3], int plane, bool clockwise, double unit,
                               ArcShape& arc) const {
    ArcWords w;
    for (int a = 0; a < 3; ++a) {
        // I, J, K and R are converted to mm here, as the end points already are.
        w.ijk[a] = b.ijk[a] * unit;
        w.has_ijk[a] = b.has_ijk[a];
    }
    w.r = b.r * unit;
    w.has_r = b.has_r;
    return velkaro::plan_arc(pos_, target, plane, clockwise, w, arc);
}

void GcodeMoveReader::add_arc(const ArcShape& arc, const Block& b, const double target[3], double feed) {
    const ArcCut cut = cut_arc(arc, pos_, target, tolerance_);
    // The chord count is totalled over the whole text and checked against the budget for the bytes
    // read so far.
    chords_ += cut.chords;
    if (chords_ > arc_chord_budget(bytes_))
        throw Error("G-code line " + std::to_string(line_) + ": arcs make too many chords");
    double f = feed;
    if (inverse_time_) f = b.f * std::fabs(cut.angle) * arc.radius;  // the whole arc in 1/F minutes
    // The start is copied because add_move moves pos_ after each chord, while every arc_point
    // needs the arc's first start.
    const double from[3] = {pos_[0], pos_[1], pos_[2]};
    double p[3];
    // There are chords - 1 points between the chords and then the exact target, so 0 or 1 chord
    // gives one straight move to the target.
    for (std::uint64_t i = 1; i < cut.chords; ++i) {
        arc_point(arc, from, target, cut, i, p);
        add_move(p[0], p[1], p[2], false, f);
    }
    add_move(target[0], target[1], target[2], false, f);
}

void GcodeMoveReader::finish() {
    // A stop with no move after it has its dwell added at the end; the stop flag itself has no
    // move to attach to.
    if (pending_stop_) out_.end_dwell_s += pending_dwell_;
    pending_stop_ = false;
    pending_dwell_ = 0;
}

namespace {

// Moves one line may add: the chords of an arc, or the two rapids of G28 and G30.
constexpr std::size_t kMostMovesPerLine = kMaxChordsPerArc + 2;
// The second thread keeps up to 64 MiB ahead of the writing.
constexpr std::size_t kPrefaultWindow = 64u << 20;

// The moves of the lines' words `each_block` hands over, in a stream reserved for `reserve`
// moves: fresh memory asked for huge pages and made present ahead of the reader by a second
// thread, which stops before a line could make the moves outgrow their block.
template <typename EachBlock>
MoveStream read_reserved(std::size_t reserve, double arc_tolerance_mm, EachBlock each_block) {
    MoveStream stream;
    std::vector<MachineMove>& moves = stream.moves;
    moves.reserve(reserve);
    // The capacity can exceed `reserve`, and the whole block is advised and prefaulted.
    const std::size_t bytes = moves.capacity() * sizeof(MachineMove);
    advise_huge_pages(moves.data(), bytes);
    std::optional<PrefaultAhead> prefault(std::in_place, moves.data(), bytes, kPrefaultWindow);
    GcodeMoveReader reader(stream, arc_tolerance_mm);
    each_block([&](const GcodeMoveReader::Block& b) {
        // Once fewer than a line's worth of moves fits in the block, the prefault is ended for
        // good, before the vector could grow and move its memory.
        if (prefault) {
            if (moves.capacity() - moves.size() < kMostMovesPerLine)
                prefault.reset();
            else
                prefault->used(moves.size() * sizeof(MachineMove));
        }
        reader.take(b);
    });
    // finish must come after the last line, so a trailing stop's dwell reaches end_dwell_s.
    reader.finish();
    return stream;
}

}  // namespace

MoveStream read_moves(std::string_view bytes, double arc_tolerance_mm) {
    // About a move a line: reserved once instead of copied as the vector grows; a move needs at
    // least two bytes ("X1"), so a text of blank lines does not reserve beyond its size.
    const std::size_t lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    // For example, 1000 newlines give 1001 lines but reserve only 501 moves.
    return read_reserved(std::min(lines, bytes.size() / 2 + 1), arc_tolerance_mm, [&](auto on_block) {
        GcodeMoveReader::Block b;
        for_each_line(bytes, [&](std::string_view l) {
            // One Block is reused for every line; read_block resets it each time.
            GcodeMoveReader::read_block(l, b);
            on_block(b);
            return true;
        });
    });
}

MoveStream read_moves_file(const std::filesystem::path& path, double arc_tolerance_mm,
                           const std::function<void(double)>& progress) {
    std::error_code ignored;
    // On error, file_size returns the largest uintmax_t value, so the line count alone sets the
    // reserve.
    const std::uint64_t bytes = std::filesystem::file_size(path, ignored);
    const std::uint64_t lines = count_file_lines(path);
    const auto reserve = static_cast<std::size_t>(std::min(lines, bytes / 2 + 1));
    // Progress is reported every 65536 lines.
    constexpr std::uint64_t kLinesPerReport = 1u << 16;
    return read_reserved(reserve, arc_tolerance_mm, [&](auto on_block) {
        // The words are read on a second thread while this one runs them.
        std::uint64_t read = 0;
        for_each_prepared_file_line<GcodeMoveReader::Block>(
            path, work_threads(),
            [](std::string_view l, GcodeMoveReader::Block& b) { GcodeMoveReader::read_block(l, b); },
            [&](const GcodeMoveReader::Block& b) {
                if (++read % kLinesPerReport == 0 && progress)
                    progress(static_cast<double>(read) /
                             static_cast<double>(std::max<std::uint64_t>(lines, read)));
                on_block(b);
            });
    });
}

}  // namespace velkaro
