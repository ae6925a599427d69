#include "load/trajectory.h"

#include <cmath>
#include <limits>

#include "load/conversions.h"
#include "load/units.h"

int second_load_active = 0;

namespace {
constexpr double not_computed = std::numeric_limits<double>::quiet_NaN();

double elevation_radians(const Load& load) {
  return real_number(load.elevation_angle) / units::hill_degrees_per_radian;
}

// The pieces shared by the per-range functions and Trajectory, so that both
// do exactly the same arithmetic.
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

double zero_drop_with(double k, double velocity, double wind_component, double zero_range) {
  double v = velocity + wind_component;
  double growth = growth_of(k, zero_range);
  double vz = velocity_from(v, growth);
  double t = time_from(k, v, growth);
  return drop_at(t, v, vz);
}
}  // namespace

const Load& active_load() { return second_load_active ? comparison_load : current_load; }

double drag_constant_of(double corrected_velocity, double corrected_bc) {
  if (corrected_bc == 0) return not_computed;
  double k = units::drag_fast / corrected_bc;
  if (!(corrected_velocity > units::drag_threshold_fps)) k = k * 1.097112861;
  return k;
}

double drag_constant() {
  const Load& load = active_load();
  return drag_constant_of(load.corrected_velocity, load.corrected_bc);
}

double velocity_at(double muzzle_velocity, double range) {
  return velocity_from(muzzle_velocity, growth_of(drag_constant(), range));
}

double time_of_flight(double muzzle_velocity, double range) {
  double k = drag_constant();
  return time_from(k, muzzle_velocity, growth_of(k, range));
}

double energy_at(double velocity, double weight) {
  return velocity * velocity * weight / units::grains_per_pound / units::gravity / 2;
}

double drop_at(double time, double muzzle_velocity, double velocity) {
  if (muzzle_velocity == 0) return not_computed;
  return -(1 + 2 * std::sqrt(velocity / muzzle_velocity)) * units::drop_factor * time * time;
}

double path_at(double drop, double sight_height, double range, double zero_range, double zero_drop) {
  return path_from(drop, std::cos(elevation_radians(active_load())), sight_height, range, zero_range, zero_drop);
}

double zero_drop_for(double velocity, double zero_range) {
  return zero_drop_with(drag_constant(), velocity, active_load().wind_component_fps, zero_range);
}

double wind_drift(double muzzle_velocity, double range, double time, double wind_speed, double wind_angle) {
  return drift_from(drift_factor_of(wind_speed, wind_angle), muzzle_velocity, range, time);
}

Trajectory::Trajectory(const Load& load)
    : velocity_(load.corrected_velocity),
      k_(drag_constant_of(load.corrected_velocity, load.corrected_bc)),
      weight_(load.bullet_weight_gr),
      sight_height_(load.sight_height_in),
      zero_range_(load.zero_range_yd),
      zero_drop_(load.zero_drop),
      cos_elevation_(std::cos(elevation_radians(load))),
      drift_factor_(drift_factor_of(load.wind_speed_mph, load.wind_angle_deg)) {}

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


TableRow table_row(double range) { return Trajectory(current_load).row(range); }

double zero_drop_of(const Load& load) {
  return zero_drop_with(drag_constant_of(load.corrected_velocity, load.corrected_bc), load.corrected_velocity,
                        load.wind_component_fps, load.zero_range_yd);
}

void set_zero_drop() { current_load.zero_drop = zero_drop_of(current_load); }
