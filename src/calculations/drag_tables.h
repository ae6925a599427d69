// The standard drag functions G1, G2, G5, G6, G7 and G8: drag coefficient
// against Mach number.
#pragma once
#include <cstddef>
#include <span>

struct DragPoint {
  double mach;
  double cd;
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
