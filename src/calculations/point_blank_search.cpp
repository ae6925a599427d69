#include "calculations/point_blank_search.h"

#include <cmath>

#include "load/units.h"

PointBlankTrajectory::PointBlankTrajectory(double v, double bc, double sight_height_in)
    : velocity(v),
      drag((v > units::drag_threshold_fps ? units::drag_fast : units::drag_slow) / bc),
      sight_height(sight_height_in) {}

double PointBlankTrajectory::drop(double x) const {
  const double k = drag;
  const double v = velocity;
  double e = std::exp(3 * k * x);
  double t = (e - 1) / (k * v);
  double r = (v / e) / v;
  return -(1 + 2 * std::sqrt(r)) * units::drop_factor * std::pow(t, 2.0);
}

double PointBlankTrajectory::path(double x, double z) const {
  const double s = sight_height;
  return drop(x) - s + (s - drop(z)) * x / z;
}

namespace {
constexpr double search_limit = 450;  // yards

// The range before the path first falls below the circle, from the zero on.
double edge_of(const PointBlankTrajectory& path, double zero, double radius) {
  double x = zero;
  while (x < search_limit) {
    if (path.path(x, zero) < -radius) break;
    x = x + 1;
  }
  return x - 1;
}
}  // namespace

PointBlankResult point_blank_search(double velocity, double bc, double sight_height, double radius) {
  PointBlankResult result;
  if (!(std::isfinite(velocity) && velocity > 0 && std::isfinite(bc) && bc > 0 && std::isfinite(sight_height)))
    return result;
  const PointBlankTrajectory trajectory(velocity, bc, sight_height);
  const double r = radius;
  double z = 100.0;
  double h = 0.0;
  while (z < search_limit) {
    double x = 100;
    while (x < 0.8 * z) {
      double p = trajectory.path(x, z);
      if (x == 100) h = p;
      if (p > r) {
        // This zero is one step too far: the one before is the answer.
        result.computed = std::isfinite(h);
        result.zero = z - 2;
        result.height_at_100 = h;
        result.highest_point = r;
        result.highest_range = x - 2;
        result.max_range = edge_of(trajectory, result.zero, r);
        return result;
      }
      x = p < 0.75 * r ? x + 15 : x + 1;
    }
    z = z + 2;
  }
  // The path never reached the radius: the farthest zero tried, with the
  // highest point its path really has.
  result.beyond_search = true;
  result.zero = search_limit - 2;
  result.height_at_100 = trajectory.path(100, result.zero);
  result.highest_point = trajectory.path(0, result.zero);
  for (double x = 1; x <= result.zero; x = x + 1) {
    double p = trajectory.path(x, result.zero);
    if (p > result.highest_point) {
      result.highest_point = p;
      result.highest_range = x;
    }
  }
  result.computed = std::isfinite(result.height_at_100) && std::isfinite(result.highest_point);
  result.max_range = edge_of(trajectory, result.zero, r);
  return result;
}
