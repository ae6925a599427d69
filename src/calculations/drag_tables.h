// The standard drag functions G1, G2, G5, G6, G7 and G8: drag coefficient
// against Mach number.
#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct DragPoint {
  double mach;
  double cd;
  bool operator==(const DragPoint&) const = default;
};

enum class DragFunction { g1, g2, g5, g6, g7, g8 };

// A drag curve as the solver takes it: its name ("G7") and its points, Mach
// rising. A standard table is one; so would be a bullet's measured curve.
struct DragCurve {
  std::string name;
  std::vector<DragPoint> points;
  // A bullet's own measured curve: its drag coefficients are the bullet's
  // own, the retardation comes from its weight and diameter and no BC is used.
  bool own = false;
  DragCurve() = default;
  DragCurve(std::string curve_name, std::vector<DragPoint> curve_points)
      : name(std::move(curve_name)), points(std::move(curve_points)) {}
  // The standard table of that function.
  DragCurve(DragFunction standard);  // NOLINT: a standard table is a curve
  bool operator==(const DragCurve&) const = default;
};

std::span<const DragPoint> g1_drag_table();
std::span<const DragPoint> g2_drag_table();
std::span<const DragPoint> g5_drag_table();
std::span<const DragPoint> g6_drag_table();
std::span<const DragPoint> g7_drag_table();
std::span<const DragPoint> g8_drag_table();

// Between a table's points, the monotone cubic (PCHIP) through them; beyond
// its ends, the end's value. A table of two points is a straight line.
double drag_coefficient(std::span<const DragPoint> table, double mach);

// A table's cubic over one stretch of Mach numbers [from, to):
// cd = c0 + c1 t + c2 t^2 + c3 t^3, t = mach - origin (from, or the table's
// end beyond it).
struct DragSegment {
  double from, to, origin;
  double c0, c1, c2, c3;
};
// A table's segments in turn, from minus to plus infinity, the ends held.
// The last table's are kept for the next flight on the same thread, as a
// shot's flights and the next shot's mostly share their table.
using DragSegments = std::shared_ptr<const std::vector<DragSegment>>;
DragSegments drag_segments(std::span<const DragPoint> table);

// The segment the last look-up fell in: the Mach number changes little from
// one look-up to the next. One cursor serves one table's segments.
struct DragCursor {
  size_t segment = 0;
};
size_t drag_segment_of(const std::vector<DragSegment>& segments, double mach, size_t near);
inline double drag_coefficient(const std::vector<DragSegment>& segments, double mach, DragCursor& cursor) {
  const DragSegment* s = &segments[cursor.segment];
  if (!(s->from <= mach && mach < s->to)) {
    cursor.segment = drag_segment_of(segments, mach, cursor.segment);
    s = &segments[cursor.segment];
  }
  double t = mach - s->origin;
  // Two halves at once: shorter to wait for than Horner's four steps.
  return (s->c0 + t * s->c1) + (t * t) * (s->c2 + t * s->c3);
}
// The slope d cd / d mach of the cursor's segment at a Mach number in it.
inline double drag_slope(const std::vector<DragSegment>& segments, double mach, const DragCursor& cursor) {
  const DragSegment& s = segments[cursor.segment];
  double t = mach - s.origin;
  return s.c1 + t * (2 * s.c2 + 3 * t * s.c3);
}
