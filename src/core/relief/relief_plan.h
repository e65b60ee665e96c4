// Values the relief generators compute once per run, and the header both of them write.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/job.h"
#include "core/relief/relief3d.h"
#include "core/relief/relief_emit.h"
#include "core/text/date_format.h"

namespace velkaro {

class OutputFile;

/// Number of passes: 1 with a single pass or `maxgl1przeb` 0, otherwise
/// |trunc(z_maxgleb / maxgl1przeb)| and at least 1.
std::int32_t liczba_przebiegow(const JobParams& p);

/// Rows per step: trunc(width_mm / coile) when the cutter is taken into account, otherwise 1;
/// at least 1, and 1 when the quotient is not finite.
std::int32_t wiersze_na_krok(const JobParams& p, double width_mm);

/// Width of a single sequence in mm: proc_rob_sr_freza / 100 x srfreza.
double szerokosc_sekwencji(const JobParams& p);

/// Frame offset in mm: srfreza + odlramki.
double odstep_ramki(const JobParams& p);

/// `pixels` x `coile` rounded half to even, in the general form.
std::string rounded_mm(std::int32_t pixels, double coile, char separator);

/// "X0. Y0." (r2c of 0 on both axes): the origin the programs move to.
std::string origin_xy(const JobParams& p);

/// " x=<W x coile>mm, y=<H x coile>mm" of the working picture, rounded half to even.
std::string picture_size_mm(const Job& job);

/// The brightness test both generators start with, filling the byte plane their walk reads;
/// a cancel throws Error.
BrightnessPlane tested_brightness(Job& job, UiPort& ui);

/// The status line naming the source picture and its size in millimetres.
void report_source(const Job& job, UiPort& ui);

/// The status line with the width `l` of a single sequence and the `s` rows walked per step.
void report_step(const Job& job, UiPort& ui, double l, std::int32_t s);

/// The header line naming the cutter's shape: "; cutter shape: ball", "; cutter shape: V 60 deg"
/// (the angle in the general form with `separator`); empty for no shape.
std::string cutter_shape_line(const JobParams& p, char separator);

/// The comment lines at the top of a relief file; the 3D header names the cutter's shape, when
/// one is set, after the diameter; the 2.5D header carries its code line after the
/// fifth line. `l` is the width of a single sequence.
void write_header(ReliefRun& run, double l, bool czy_25d, Clock clock);

/// Warns on the status line when the frame offset is 0 or less.
void check_frame_offset(ReliefRun& run, double d);

/// The rapid move to the frame's corner (-d, -d), appended with typ 0. An offset of 0 or less is
/// written with its own sign ("X1." for d = -1), never "X--1.".
void frame_corner(ReliefRun& run, double d);

/// The frame's feed line: `predkpracymin` when the feed follows depth, otherwise
/// trunc(`predkpracy` / 3); it becomes pcg.f and the point is appended.
void frame_feed(ReliefRun& run);

/// The four sides from (-d, -d): up to H x coile + d, right to W x coile + d, down and back,
/// each line's point appended. With `feed_word` the first side starts with "G01", for callers
/// whose last motion word was a rapid move.
void frame_sides(ReliefRun& run, double d, bool feed_word = false);

/// Ends a program after its last code line: "M30", the file made the target, the saved-file text,
/// the bounds widened over the toolpath and the beep.
ReliefResult finish_program(ReliefRun& run, OutputFile& file, const std::filesystem::path& plikwyjsc);

}  // namespace velkaro
