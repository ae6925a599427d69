#include "load/trajectory.h"

#include <cmath>
#include <limits>

#include "load/corrections.h"
#include "load/units.h"

namespace {
constexpr double not_computed = std::numeric_limits<double>::quiet_NaN();

double velocity_from(double muzzle_velocity, double growth) {
  if (growth == 0) return not_computed;
  return muzzle_velocity / growth;
}
double time_from(double k, double muzzle_velocity, double growth) {
  if (k * muzzle_velocity == 0) return not_computed;
  return (growth - 1) / (k * muzzle_velocity);
}
double path_from(double drop, double cos_elevation, double sight_height, double range, double zero_range,
                 double zero_drop) {
  if (zero_range == 0) return not_computed;
  return drop * cos_elevation - sight_height + (sight_height - zero_drop) * range / zero_range;
}
double drift_from(double drift_factor, double muzzle_velocity, double range, double time) {
  if (muzzle_velocity == 0) return not_computed;
  return drift_factor * (time - 3 * range / muzzle_velocity);
}
double drift_factor_of(double wind_speed, double wind_angle) {
  return std::sin(wind_angle / units::degrees_per_radian) * (wind_speed * 17.6);
}
// The drag constant's factor over a range: e^(3 k x), yards to feet.
double growth_of(double k, double range) { return std::exp(3 * k * range); }

// The zero is made without the wind along the line of fire, with the drag
// constant of the velocity that has it.
double zero_drop_with(double k, double velocity, double wind_component, double zero_range) {
  double v = velocity + wind_component;
  double growth = growth_of(k, zero_range);
  double vz = velocity_from(v, growth);
  double t = time_from(k, v, growth);
  return drop_at(t, v, vz);
}
}  // namespace

double drag_constant_of(double corrected_velocity, double corrected_bc) {
  if (corrected_bc == 0) return not_computed;
  double k = units::drag_fast / corrected_bc;
  if (!(corrected_velocity > units::drag_threshold_fps)) k = k * 1.097112861;
  return k;
}

double energy_at(double velocity, double weight) {
  return velocity * velocity * weight / units::grains_per_pound / units::gravity / 2;
}

double lead_time(double range_yd, double entered_velocity, double corrected_velocity, double corrected_bc) {
  double c = entered_velocity > units::drag_threshold_fps ? units::drag_fast : units::drag_slow;
  double k = c / corrected_bc;
  return (std::exp(3 * k * range_yd) - 1) / (k * corrected_velocity);
}

double drop_at(double time, double muzzle_velocity, double velocity) {
  if (muzzle_velocity == 0) return not_computed;
  return -(1 + 2 * std::sqrt(velocity / muzzle_velocity)) * units::drop_factor * time * time;
}

Trajectory::Trajectory(const Shot& shot)
    : velocity_(::corrected_velocity(shot)),
      bc_(air_corrected_bc(shot)),
      wind_component_(::wind_component(shot)),
      k_(drag_constant_of(velocity_, bc_)),
      weight_(shot.bullet_weight),
      sight_height_(shot.sight_height),
      zero_range_(shot.zero_range),
      zero_drop_(zero_drop_with(k_, velocity_, wind_component_, zero_range_)),
      // The hill angle has always been converted with the coarser divisor.
      cos_elevation_(std::cos(shot.elevation_angle / units::hill_degrees_per_radian)),
      drift_factor_(drift_factor_of(shot.wind_speed, shot.wind_angle)) {}

TableRow Trajectory::row(double range) const {
  TableRow row{};
  double growth = growth_of(k_, range);
  row.range = range;
  row.velocity = velocity_from(velocity_, growth);
  row.energy = energy_at(row.velocity, weight_);
  row.time = time_from(k_, velocity_, growth);
  row.drop = drop_at(row.time, velocity_, row.velocity);
  row.path = path_from(row.drop, cos_elevation_, sight_height_, range, zero_range_, zero_drop_);
  row.drift = drift_from(drift_factor_, velocity_, range, row.time);
  return row;
}

double Trajectory::zero_drop_at(double range) const { return zero_drop_with(k_, velocity_, wind_component_, range); }

double Trajectory::velocity_at(double range) const { return velocity_from(velocity_, growth_of(k_, range)); }

double Trajectory::path_at(double drop, double range) const {
  return path_from(drop, cos_elevation_, sight_height_, range, zero_range_, zero_drop_);
}
