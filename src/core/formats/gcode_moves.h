// G-code read as the controller runs it: modal motion, feed, units, distance mode and plane kept,
// arcs cut into chords by the arc tolerance, and the codes that make the controller wait for its
// buffer to empty marked on the next move. The toolpath-table reader keeps none of this.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/formats/gcode_arc.h"
#include "core/model/move_stream.h"

namespace velkaro {

/// The controller's arc tolerance ($12) when none is given, mm.
inline constexpr double kArcToleranceMm = 0.002;

/// Reads a number of a G-code word as the controller does, from `s` at `i`: blanks, an optional
/// sign, digits with at most one decimal mark ("." or ","; blanks between them skipped), the
/// first 18 significant digits kept. Moves `i` past it. False when it has no digit or its value
/// is not finite; `value` is then not to be used.
bool read_gcode_number(std::string_view s, std::size_t& i, double& value);

/// Why the controller refuses a line.
enum class Refusal : std::uint8_t {
    none,
    not_a_word,           ///< a character where a word's letter belongs
    bad_number,           ///< a word without a valid number
    repeated_word,        ///< a word other than G or M given twice
    unsupported_code,     ///< a G or M code the controller does not know
    unsupported_word,     ///< a letter the controller does not know
    axes_without_motion,  ///< axis words after G80
    dwell_without_time,   ///< G4 without P
    arc_without_end,      ///< G2 or G3 without axis words
    no_feed,              ///< G1, G2 or G3 without a feed rate in effect
    bad_arc,              ///< an arc whose centre or radius does not fit its end point
};

/// The reason in words, as the user reads it: "G1 without a feed rate". `word` and `value` are
/// the word the line was refused at, `motion` the motion mode in effect.
std::string refusal_reason(Refusal why, char word, double value, int motion);

/// "3 lines GRBL would refuse were skipped, the first line 3: G1 without a feed rate"; "" when
/// no line was refused.
std::string refused_lines_text(const RefusedLines& r);

/// Reads G-code one source line at a time into a MoveStream, with the controller's rules:
/// comments in parentheses and after ";", N words, a line the controller would refuse (unknown
/// word, bad number, arc with no centre, a feed move with no feed rate) contributes nothing and
/// is counted in the stream's `refused`, G20/G21, G90/G91, G17/G18/G19, G92 offsets, G93
/// inverse-time feed, G0/G1/G2/G3 modal, F modal. A change of the spindle's state or speed while
/// it runs, of the coolant, a dwell (G4 P seconds) and M0/M1/M2/M30 stop the machine: the next
/// move gets `stop_before` (dwells add to its `dwell_s`). G28 and G30 do not stop it: they add a
/// rapid to their intermediate point, when given, and one to the machine's origin. Both "." and
/// "," are decimal marks.
class GcodeMoveReader {
  public:
    /// The words of one source line, read without the reader's state.
    struct Block {
        double xyz[3] = {0, 0, 0};
        bool has_axis[3] = {false, false, false};
        double ijk[3] = {0, 0, 0};
        bool has_ijk[3] = {false, false, false};
        double f = 0, p = 0, r = 0, s = 0;
        bool has_f = false, has_p = false, has_r = false, has_s = false;
        int motion = -2;    // -2 unchanged, -1 G80, 0..3
        int plane = 0;      // 0 unchanged, 17, 18, 19
        int units = 0;      // 0 unchanged, 20, 21
        int distance = 0;   // 0 unchanged, 90, 91
        int feed_mode = 0;  // 0 unchanged, 93, 94
        int non_modal = 0;  // 4, 10, 28, 30, 53, 92, 921 (G92.1)
        int spindle = 0;    // 0 unchanged, 3, 4, 5
        int coolant = -1;   // -1 unchanged, 7, 8, 9
        int flow = -1;      // -1 none, 0, 1, 2, 30
        bool runs = false;  // false for an empty line, "$" and "%" lines and lines the controller refuses
        Refusal refusal = Refusal::none;  // why the controller refuses the line's words
        char word = 0;                    // the word read last, and its number
        double word_value = 0;
        std::size_t text_bytes = 0;  // the line's length

        bool any_axis() const { return has_axis[0] || has_axis[1] || has_axis[2]; }
    };

    /// `arc_tolerance_mm`: the largest distance of a chord from its arc (values <= 0 take the
    /// default).
    explicit GcodeMoveReader(MoveStream& out, double arc_tolerance_mm = kArcToleranceMm);

    /// The words of a source line into `b`, all of it set. They depend on nothing before the
    /// line, so another thread may read them while this reader takes earlier lines.
    static void read_block(std::string_view text, Block& b);
    /// Takes the next source line's words (lines are numbered from 1 in call order) into the
    /// stream's moves, and its settings when they change (the stream's last setting is compared,
    /// so a caller may empty both between lines). Throws Error only when arcs would cut into far
    /// more chords than the text's size explains, or the feed changes more than kMaxMoveSettings
    /// times; the moves of the lines before stay.
    void take(const Block& b);
    /// Ends the program: a stop still pending after the last move becomes the end's dwell.
    void finish();

  private:
    static bool parse(std::string_view text, Block& b);
    void run(const Block& b);
    // Counts the line as refused, with its reason when it is the first.
    void refused(const Block& b, Refusal why, int motion);
    bool plan_arc(const Block& b, const double target[3], int plane, bool clockwise, double unit,
                  ArcShape& arc) const;
    void add_move(double x, double y, double z, bool rapid, double feed);
    void add_arc(const ArcShape& arc, const Block& b, const double target[3], double feed);
    void stop(float dwell_s);

    MoveStream& out_;
    double tolerance_;
    std::uint32_t line_ = 0;
    std::uint64_t bytes_ = 0;       // text read so far, for the chord budget
    std::uint64_t chords_ = 0;      // chords of arcs so far
    double pos_[3] = {0, 0, 0};     // machine position, mm
    double offset_[3] = {0, 0, 0};  // G92 offset, mm
    int motion_ = 0;                // 0, 1, 2, 3, or -1 after G80
    int plane_ = 17;
    bool inches_ = false;
    bool relative_ = false;
    bool inverse_time_ = false;
    double feed_ = 0;  // mm/min
    int spindle_ = 5;  // 3, 4 or 5
    double spindle_speed_ = 0;
    int coolant_ = 0;  // bit 1 mist, bit 2 flood
    bool pending_stop_ = false;
    float pending_dwell_ = 0;
};

/// The moves of a whole G-code text; throws Error only as GcodeMoveReader::take does.
MoveStream read_moves(std::string_view bytes, double arc_tolerance_mm = kArcToleranceMm);

/// read_moves of a file read piece by piece; throws Error also when the file cannot be read.
/// `progress`, when given, is called every 65 536 lines with the share of the lines read so far
/// (0 to 1); an exception it throws (Cancelled) ends the reading and leaves nothing.
MoveStream read_moves_file(const std::filesystem::path& path, double arc_tolerance_mm = kArcToleranceMm,
                           const std::function<void(double)>& progress = {});

}  // namespace velkaro
