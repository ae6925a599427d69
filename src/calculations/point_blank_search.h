// The point-blank range search: the zero that keeps the path inside a circle
// around the line of sight for as far as possible.
#pragma once
#include <vector>

constexpr double big_game_radius = 5.0;
constexpr double varmint_radius = 2.5;

// The search's own trajectory, for V = corrected velocity + wind component:
// path in inches at x yards of a rifle zeroed at z yards.
struct PointBlankTrajectory {
  double velocity;      // V, feet per second
  double drag;          // k per foot: 0.0001143 / bc above 2600 ft/s, else 0.0001254 / bc
  double sight_height;  // inches
  double three_drag;     // per yard
  double drag_velocity;  // k V
  PointBlankTrajectory(double v, double bc, double sight_height_in);
  double drop(double x) const;
  double path(double x, double z) const;
};

struct PointBlankResult {
  bool computed = false;       // false: the load has no trajectory to search
  bool beyond_search = false;  // no zero below 450 yards lets the path reach the radius
  double zero = 0;             // yards
  double height_at_100 = 0;    // inches
  double highest_point = 0;    // inches
  double highest_range = 0;    // yards (X_high)
  double max_range = 0;        // maximum point-blank range, yards
};

// Zeros from 100 yards up in 2-yard steps until the path rises above the
// radius; the zero is the one before, and the range goes on until the path
// falls below the radius (at most 449). When no zero below 450 yards breaks
// the radius, the result is that of the farthest zero tried, 448, with its
// own highest point.
PointBlankResult point_blank_search(double velocity, double bc, double sight_height, double radius);
// The zeros tried stay below this, and every range looked at too.
constexpr double point_blank_limit_yd = 450;
// The same search on another trajectory: drops[i] inches below the bore at i
// yards, from 0 to below the limit; a drop missing or not a number stops it
// as the closed form's would.
PointBlankResult point_blank_search(const std::vector<double>& drops, double sight_height, double radius);
