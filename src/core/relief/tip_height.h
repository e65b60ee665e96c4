// The relief surface S at the pixel centres and the gouge-free height of a cutter's tip at any
// position above it, with the check and mend of straight moves between two such positions.
//
// The rule every relief, roughing and finishing path keeps: along every move, not only at its
// ends, the cutter's body stays at or above S (plus any stock to leave) less a small slack at every
// pixel centre within its reach.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/job.h"
#include "core/model/params.h"
#include "core/model/ui_port.h"
#include "core/relief/cutter_compensation.h"

namespace velkaro {

/// The slack of the gouge rule, mm: how far below the surface a path may reach at worst, the
/// rounding of its written coordinates included.
constexpr double kGougeSlack = 0.005;

/// A cutter as the gouge rule sees it: its shape, radius and, for a V cutter, included angle.
struct CutterForm {
    ToolShape shape = ToolShape::ball;  ///< `none` counts as flat
    double radius = 1.5;                ///< mm, above 0
    double angle_deg = 90;              ///< degrees in (0, 180), V cutters only
    /// Height in mm of the cutter's surface above its tip at `d` mm from its axis.
    double height(double d) const { return cutter_height(shape, radius, angle_deg, d); }
};

/// Z in mm at every pixel centre: column c lies at X = c x coile, table row r at Y = r x coile
/// (row 0 is the picture's bottom row, as the 3D relief places it).
struct ReliefSurface {
    std::int32_t width = 0;
    std::int32_t height = 0;
    double coile = 0.2;    ///< mm between pixel centres
    std::vector<float> z;  ///< width x height values, row 0 first
    /// Z of column c, table row r.
    float at(std::int32_t c, std::int32_t r) const {
        return z[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)];
    }
};

/// S of the job's working picture: the brightness test, then every pixel's Z from the job's depth
/// settings (the Z the PLY file holds), placed as the 3D relief places it. An empty surface for an
/// empty picture. Throws Cancelled when the user asked to stop.
ReliefSurface relief_surface(Job& job, UiPort& ui);

/// A position of the cutter's tip, mm.
struct TipPoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

/// The gouge-free tip heights of one cutter over one surface raised by an offset.
class TipHeight {
  public:
    /// `cutter` over `surface` + `offset` mm (the stock a roughing leaves; 0 for a finish). The
    /// surface must outlive this object and keep its values while it lives.
    TipHeight(const ReliefSurface& surface, CutterForm cutter, double offset = 0);

    /// The lowest tip Z at (x, y) at which the cutter's body lies at or above S + offset at every
    /// pixel centre within its radius: the largest S(q) + offset - h(|q - (x, y)|) over those
    /// centres q. -infinity when no centre lies within reach.
    double at(double x, double y) const;

    /// How far the straight move from a to b dips below the rule at worst: the largest
    /// S(q) + offset - (z(t) + h(|q - p(t)|)) over t in [0, 1] and the centres q within reach of
    /// p(t), exact for every shape. 0 or less when the move keeps the rule; -infinity when no
    /// centre comes within reach. `worst_t`, when given, receives the t of that largest value.
    double shortfall(const TipPoint& a, const TipPoint& b, double* worst_t = nullptr) const;

    /// True when the straight move from a to b dips more than `slack` below the rule somewhere:
    /// shortfall(a, b) > slack, with an early end.
    bool dips(const TipPoint& a, const TipPoint& b, double slack) const;

    /// dips() for the move along table row `row` between the centres of the neighbouring columns
    /// `from` and `to`, the tip at `z_from` and `z_to`, when both ends lie at or above their
    /// gouge-free heights: then only the centres beyond the higher end can make it dip, and only
    /// those are looked at (for a ball, only when the rise is steep enough to let it dip at all).
    /// An end lower than its gouge-free height by e may make the answer wrong by e.
    bool column_step_dips(std::int32_t from, std::int32_t to, std::int32_t row, double z_from, double z_to,
                          double slack) const;

    /// Appends to `out` the path from a to b, b included and a not: b alone when the straight
    /// move keeps the rule within `slack`, otherwise with points inserted where it would dip,
    /// each at the gouge-free height of its own position, until every move keeps it. a and b
    /// should lie at or above their own gouge-free heights.
    void safe_path(const TipPoint& a, const TipPoint& b, double slack, std::vector<TipPoint>& out) const;

    /// safe_path() with every inserted point on a grid of `grid` mm (its X and Y rounded to the
    /// grid, its Z raised to it), so that a writer that rounds to the grid writes it exactly.
    /// `grid` 0 is safe_path().
    void safe_path(const TipPoint& a, const TipPoint& b, double slack, double grid,
                   std::vector<TipPoint>& out) const;

    const CutterForm& cutter() const { return cutter_; }
    const ReliefSurface& surface() const { return surface_; }
    double offset() const { return offset_; }

  private:
    struct Segment;
    template <ToolShape kShape>
    double at_shape(double x, double y) const;
    template <ToolShape kShape>
    double lowest_body(const Segment& s, double qx, double qy, double& u) const;
    template <ToolShape kShape, bool kStopEarly>
    double worst_dip(const TipPoint& a, const TipPoint& b, double stop_above, double* worst_t) const;
    double centre_dip(const Segment& s, std::int32_t c, std::int32_t r) const;
    /// The largest S over columns c0..c1 of row r (a bound: whole blocks of columns).
    float row_max(std::int32_t r, std::int32_t c0, std::int32_t c1) const;
    /// The cutter's height at squared distance d2 <= radius^2.
    double height2(double d2) const;
    void refine(const TipPoint& a, const TipPoint& b, double slack, double grid, int depth,
                std::vector<TipPoint>& out) const;

    const ReliefSurface& surface_;
    CutterForm cutter_;
    double offset_;
    double slope_ = 0;              // V cutters: height per mm from the axis, 1 / tan(angle / 2)
    std::int32_t blocks_ = 0;       // blocks of kBlock columns in a row
    std::vector<float> block_max_;  // the largest S of each block of each row
    std::int32_t reach_cols_ = 0;   // whole columns the radius spans
    std::vector<float> beyond_;     // height at (m, k) cells off a centre, m, |k| <= reach_cols_
};

}  // namespace velkaro
