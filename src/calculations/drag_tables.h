// The standard drag functions G1, G2, G5, G6, G7 and G8: drag coefficient
// against Mach number.
#pragma once
#include <cstddef>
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

// The segment of a table the last look-up fell in, and its cubic: the Mach
// number changes little from one look-up to the next. One cursor serves one
// table.
struct DragCursor {
  size_t segment = 0;
  double from = 1, to = 0;                // its Mach numbers; none yet
  double c0 = 0, c1 = 0, c2 = 0, c3 = 0;  // cd = c0 + c1 t + c2 t^2 + c3 t^3, t = mach - from
  double end_slope = 0;                   // the cubic's slope at `to`
};
// The segment's cubic at once while the Mach number stays in it.
double drag_coefficient_elsewhere(std::span<const DragPoint> table, double mach, DragCursor& cursor);
inline double drag_coefficient(std::span<const DragPoint> table, double mach, DragCursor& cursor) {
  if (!(cursor.from <= mach && mach < cursor.to)) return drag_coefficient_elsewhere(table, mach, cursor);
  double t = mach - cursor.from;
  // Two halves at once: shorter to wait for than Horner's four steps.
  return (cursor.c0 + t * cursor.c1) + (t * t) * (cursor.c2 + t * cursor.c3);
}
