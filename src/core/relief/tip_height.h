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
    /// surface must outlive this object.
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

    /// Appends to `out` the path from a to b, b included and a not: b alone when the straight
    /// move keeps the rule within `slack`, otherwise with points inserted where it would dip,
    /// each at the gouge-free height of its own position, until every move keeps it. a and b
    /// should lie at or above their own gouge-free heights.
    void safe_path(const TipPoint& a, const TipPoint& b, double slack, std::vector<TipPoint>& out) const;

    const CutterForm& cutter() const { return cutter_; }
    const ReliefSurface& surface() const { return surface_; }
    double offset() const { return offset_; }

  private:
    void refine(const TipPoint& a, const TipPoint& b, double slack, int depth,
                std::vector<TipPoint>& out) const;

    const ReliefSurface& surface_;
    CutterForm cutter_;
    double offset_;
};

}  // namespace velkaro
