// An arc of G2/G3 cut into chords: its centre from I, J, K or R, and the points between its ends
// that keep every chord within the arc tolerance. The controller's reader and the toolpath-table
// reader share it, so both cut an arc the same way.
#pragma once

#include <cstdint>

namespace velkaro {

/// Most chords one arc is cut into.
inline constexpr std::uint64_t kMaxChordsPerArc = 65535;

/// Chords a text of `bytes` bytes may yield in all: generous for real programs (a 1 m radius full
/// circle is 1 600 chords in a 30-byte line), small enough that a short text cannot fill the memory.
constexpr std::uint64_t arc_chord_budget(std::uint64_t bytes) {
    return (std::uint64_t{1} << 16) + 256 * bytes;
}

/// An arc's plane axes (a0, a1 in the plane, lin across it), its centre's offset from the start
/// and its radius, in the unit of its end points.
struct ArcShape {
    int a0 = 0, a1 = 1, lin = 2;
    double off0 = 0, off1 = 0, radius = 0;
    bool clockwise = false;
};

/// The words of an arc's line that give its centre, already in the unit of its end points.
struct ArcWords {
    double ijk[3] = {0, 0, 0};
    bool has_ijk[3] = {false, false, false};
    double r = 0;
    bool has_r = false;
};

/// The shape of the arc from `from` to `to` in `plane` (17, 18 or 19; any other value is 17).
/// False when the controller refuses it: R with equal ends or too small for them, no centre word
/// of the plane, a centre whose distances to the two ends differ too much, or a value not finite.
bool plan_arc(const double from[3], const double to[3], int plane, bool clockwise, const ArcWords& w,
              ArcShape& arc);

/// How an arc is cut: its swept angle (radians, negative clockwise; a full turn when the ends
/// meet) and the number of chords (0 when it is one straight chord).
struct ArcCut {
    double angle = 0;
    std::uint64_t chords = 0;
};

/// The cut of `arc` from `from` to `to` with chords at most `tolerance` from the arc.
ArcCut cut_arc(const ArcShape& arc, const double from[3], const double to[3], double tolerance);

/// Point `i` (1 to cut.chords - 1) between the chords of the cut, into `p`.
void arc_point(const ArcShape& arc, const double from[3], const double to[3], const ArcCut& cut,
               std::uint64_t i, double p[3]);

}  // namespace velkaro
