#include "load/trajectory.h"

#include <cmath>
#include <limits>

#include "load/conversions.h"
#include "load/load_record.h"
#include "load/units.h"

int second_load_active = 0;

namespace {
constexpr double not_computed = std::numeric_limits<double>::quiet_NaN();

double active_velocity() {
  return second_load_active ? comparison_load.second_corrected_velocity : current_load.corrected_velocity;
}
double active_bc() { return second_load_active ? comparison_load.second_corrected_bc : current_load.corrected_bc; }
double active_wind_component() {
  return second_load_active ? comparison_load.second_wind_component_fps : current_load.wind_component_fps;
}
const std::string& active_elevation_angle() {
  return second_load_active ? comparison_load.elevation_angle : current_load.elevation_angle;
}
// The current load is the active one for the lifetime of this.
struct CurrentLoadActive {
  int was = second_load_active;
  CurrentLoadActive() { second_load_active = 0; }
  ~CurrentLoadActive() { second_load_active = was; }
};
}  // namespace

double drag_constant() {
  double b = active_bc();
  if (b == 0) return not_computed;
  double k = units::drag_fast / b;
  if (!(active_velocity() > units::drag_threshold_fps)) k = k * 1.097112861;
  return k;
}

double velocity_at(double muzzle_velocity, double range) {
  double e = std::exp(3 * drag_constant() * range);
  if (e == 0) return not_computed;
  return muzzle_velocity / e;
}

double time_of_flight(double muzzle_velocity, double range) {
  double k = drag_constant();
  if (k * muzzle_velocity == 0) return not_computed;
  return (std::exp(3 * k * range) - 1) / (k * muzzle_velocity);
}

double energy_at(double velocity, double weight) {
  return velocity * velocity * weight / units::grains_per_pound / units::gravity / 2;
}

double drop_at(double time, double muzzle_velocity, double velocity) {
  if (muzzle_velocity == 0) return not_computed;
  return -(1 + 2 * std::sqrt(velocity / muzzle_velocity)) * units::drop_factor * time * time;
}

double path_at(double drop, double sight_height, double range, double zero_range, double zero_drop) {
  if (zero_range == 0) return not_computed;
  double theta = real_number(active_elevation_angle()) / units::hill_degrees_per_radian;
  return drop * std::cos(theta) - sight_height + (sight_height - zero_drop) * range / zero_range;
}

double zero_drop_for(double velocity, double zero_range) {
  double v = velocity + active_wind_component();
  double vz = velocity_at(v, zero_range);
  double t = time_of_flight(v, zero_range);
  return drop_at(t, v, vz);
}

double wind_drift(double muzzle_velocity, double range, double time, double wind_speed, double wind_angle) {
  if (muzzle_velocity == 0) return not_computed;
  return std::sin(wind_angle / units::degrees_per_radian) * (wind_speed * 17.6) * (time - 3 * range / muzzle_velocity);
}

TableRow table_row(double range) {
  CurrentLoadActive active;
  const CurrentLoad& load = current_load;
  TableRow row{};
  row.range = range;
  row.velocity = velocity_at(load.corrected_velocity, range);
  row.energy = energy_at(row.velocity, load.bullet_weight_gr);
  row.time = time_of_flight(load.corrected_velocity, range);
  row.drop = drop_at(row.time, load.corrected_velocity, row.velocity);
  row.path = path_at(row.drop, load.sight_height_in, range, load.zero_range_yd, load.zero_drop);
  row.drift = wind_drift(load.corrected_velocity, range, row.time, load.wind_speed_mph, load.wind_angle_deg);
  return row;
}

void set_zero_drop() {
  CurrentLoadActive active;
  current_load.zero_drop = zero_drop_for(current_load.corrected_velocity, current_load.zero_range_yd);
}
