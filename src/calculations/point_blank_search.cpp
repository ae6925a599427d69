#include "calculations/point_blank_search.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "load/units.h"

PointBlankTrajectory::PointBlankTrajectory(double v, double bc, double sight_height_in)
    : velocity(v),
      drag((v > units::drag_threshold_fps ? units::drag_fast : units::drag_slow) / bc),
      sight_height(sight_height_in),
      three_drag(3 * drag),
      drag_velocity(drag * velocity) {}

double PointBlankTrajectory::drop(double x) const {
  const double v = velocity;
  double e = std::exp(three_drag * x);
  double t = (e - 1) / drag_velocity;
  double r = (v / e) / v;
  return -(1 + 2 * std::sqrt(r)) * units::drop_factor * std::pow(t, 2.0);
}

double PointBlankTrajectory::path(double x, double z) const {
  const double s = sight_height;
  return drop(x) - s + (s - drop(z)) * x / z;
}

namespace {
constexpr double search_limit = point_blank_limit_yd;

// Every range the search visits is a whole yard below the limit, so each
// drop is computed once and read back for every zero that needs it.
class DropTable {
 public:
  explicit DropTable(const PointBlankTrajectory& trajectory) : trajectory_(&trajectory) {}
  explicit DropTable(const std::vector<double>& drops) {
    for (size_t i = 0; i < drops_.size(); ++i) drops_[i] = i < drops.size() ? drops[i] : NAN;
    known_.fill(true);
  }
  double at(double x) {
    auto i = static_cast<size_t>(x);
    if (!known_[i]) {
      drops_[i] = trajectory_->drop(x);
      known_[i] = true;
    }
    return drops_[i];
  }

 private:
  const PointBlankTrajectory* trajectory_ = nullptr;
  std::array<double, static_cast<size_t>(search_limit)> drops_;
  std::array<bool, static_cast<size_t>(search_limit)> known_{};
};

// The path of a rifle zeroed at one range, as PointBlankTrajectory::path
// gives it, with the terms that stay the same for the zero taken out.
class ZeroedPath {
 public:
  ZeroedPath(DropTable& drops, double sight_height, double zero)
      : drops_(drops), sight_height_(sight_height), zero_(zero), rise_(sight_height - drops.at(zero)) {}
  double at(double x) const { return drops_.at(x) - sight_height_ + rise_ * x / zero_; }

 private:
  DropTable& drops_;
  double sight_height_, zero_, rise_;
};

// The range before the path first falls below the circle, from the zero on.
double edge_of(const ZeroedPath& path, double zero, double radius) {
  double x = zero;
  while (x < search_limit) {
    if (path.at(x) < -radius) break;
    x = x + 1;
  }
  return x - 1;
}

PointBlankResult search(DropTable& drops, double sight_height, double radius) {
  PointBlankResult result;
  const double r = radius;
  double z = 100.0;
  double h = 0.0;
  while (z < search_limit) {
    const ZeroedPath path(drops, sight_height, z);
    double x = 100;
    while (x < 0.8 * z) {
      double p = path.at(x);
      if (x == 100) h = p;
      if (p > r) {
        // This zero is one step too far: the one before is the answer.
        result.computed = std::isfinite(h);
        result.zero = z - 2;
        result.height_at_100 = h;
        result.highest_point = r;
        result.highest_range = x - 2;
        result.max_range = edge_of(ZeroedPath(drops, sight_height, result.zero), result.zero, r);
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
  const ZeroedPath path(drops, sight_height, result.zero);
  result.height_at_100 = path.at(100);
  result.highest_point = path.at(0);
  for (double x = 1; x <= result.zero; x = x + 1) {
    double p = path.at(x);
    if (p > result.highest_point) {
      result.highest_point = p;
      result.highest_range = x;
    }
  }
  result.computed = std::isfinite(result.height_at_100) && std::isfinite(result.highest_point);
  result.max_range = edge_of(path, result.zero, r);
  return result;
}

}  // namespace

PointBlankResult point_blank_search(double velocity, double bc, double sight_height, double radius) {
  if (!(std::isfinite(velocity) && velocity > 0 && std::isfinite(bc) && bc > 0 && std::isfinite(sight_height)))
    return {};
  const PointBlankTrajectory trajectory(velocity, bc, sight_height);
  DropTable drops(trajectory);
  return search(drops, sight_height, radius);
}

PointBlankResult point_blank_search(const std::vector<double>& drops, double sight_height, double radius) {
  if (!std::isfinite(sight_height)) return {};
  DropTable table(drops);
  return search(table, sight_height, radius);
}
