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

// Linear between the table's points; beyond its ends, the end's value.
double drag_coefficient(std::span<const DragPoint> table, double mach);
// The same, looking first at the points from `segment` on (the last ones
// used, as the Mach number changes little from one call to the next) and
// leaving there the ones used.
double drag_coefficient(std::span<const DragPoint> table, double mach, size_t& segment);
