/*
 * Gathers the numbers the models need into a Shot. The Load overload mixes numbers kept in the
 * load with others read afresh from its texts; the LoadTexts overload parses the texts into a
 * temporary Load and then uses the first.
 */
#include "load/shot.h"

#include <cmath>

#include "load/conversions.h"
#include "load/units.h"

double whole_muzzle_velocity(const Shot& shot) {
  if (shot.whole_velocity) return *shot.whole_velocity;
  // A velocity that isn't finite counts as 0.
  return std::isfinite(shot.muzzle_velocity) ? std::trunc(shot.muzzle_velocity) : 0;
}

double sectional_density(const Shot& shot) {
  return shot.bullet_weight / units::grains_per_pound / (shot.bullet_diameter * shot.bullet_diameter);
}

Shot shot_of(const Load& load) {
  Shot s;
  s.muzzle_velocity = real_number(load.muzzle_velocity);
  s.barrel_length = load.barrel_length_in;
  s.table_barrel_length = load.table_barrel_length_in;
  s.bullet_diameter = load.bullet_diameter_in;
  s.ballistic_coefficient = load.bc_value;
  s.bullet_weight = load.bullet_weight_gr;
  s.sight_height = load.sight_height_in;
  s.zero_range = load.zero_range_yd;
  s.altitude = static_cast<double>(whole_number(load.altitude));
  s.temperature = load.temperature_f;
  s.pressure = load.pressure_inhg;
  s.wind_speed = load.wind_speed_mph;
  s.wind_angle = load.wind_angle_deg;
  s.elevation_angle = real_number(load.elevation_angle);
  s.step_distance = real_number(load.step_distance);
  double whole = static_cast<double>(whole_number(load.muzzle_velocity));
  // whole_velocity is still empty here, so the call returns the truncated muzzle_velocity, which
  // must be set by now. The text's reading is stored just when it differs.
  if (whole != whole_muzzle_velocity(s)) s.whole_velocity = whole;
  return s;
}

Shot shot_of(const LoadTexts& texts) {
  Load load;
  // Copies the text part alone; parse_load must fill in the numbers before shot_of reads them.
  static_cast<LoadTexts&>(load) = texts;
  parse_load(load);
  return shot_of(load);
}
