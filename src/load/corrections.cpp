#include "load/corrections.h"

#include <cmath>
#include <limits>

#include "load/conversions.h"
#include "load/units.h"

namespace {
// The altitude's band: rounded toward zero to a thousand feet, at most 15000.
double altitude_band(double altitude) {
  if (!(altitude < 15000)) return std::isnan(altitude) ? 0 : 15000;
  return std::trunc(altitude / 1000) * 1000;
}
}  // namespace

double standard_pressure(double altitude_ft) { return 29.92 * std::exp(-0.00003158 * altitude_ft); }

// The ICAO standard atmosphere below 36,089 ft, from 1013.25 hPa (29.9213
// inHg) at sea level.
double icao_standard_pressure(double altitude_ft) {
  return 29.92126 * std::pow(1 - 6.8756e-6 * altitude_ft, 5.2559);
}

AltitudeRow standard_air(double altitude) {
  double band = altitude_band(altitude);
  size_t i = 0;
  double base = 0;  // no row below 0 ft: the first band is extended downwards
  for (size_t r = 0; r < altitude_table.size(); ++r) {
    if (altitude_table[r].altitude == band) {
      i = r;
      base = band;
    }
  }
  if (i + 1 == altitude_table.size()) return altitude_table[i];
  const AltitudeRow& row = altitude_table[i];
  const AltitudeRow& next = altitude_table[i + 1];
  double f = (altitude - base) / 1000;
  return {static_cast<int>(band), row.temperature + (next.temperature - row.temperature) * f,
          row.factor + (next.factor - row.factor) * f, row.pressure + (next.pressure - row.pressure) * f};
}

double air_corrected_bc(const Shot& shot) {
  AltitudeRow air = standard_air(shot.altitude);
  double rankine = air.temperature + 459.4;
  if (rankine == 0 || air.pressure == 0) return std::numeric_limits<double>::quiet_NaN();
  double temperature_factor = 1 + (shot.temperature - air.temperature) / rankine;
  double pressure_factor = 1 - (shot.pressure - air.pressure) / air.pressure;
  return shot.ballistic_coefficient * air.factor * temperature_factor * pressure_factor;
}

double barrel_correction(const Shot& shot) {
  double c = whole_muzzle_velocity(shot) - 1000;
  double rate = c >= 1000 ? 5 * std::trunc(c / 500) + 5 : 5 * std::trunc(c / 1000);
  return rate * (shot.table_barrel_length - shot.barrel_length);
}

int barrel_correction(std::string_view muzzle_velocity_text, int barrel_in, int table_barrel_in) {
  Shot shot;
  shot.whole_velocity = static_cast<double>(whole_number(muzzle_velocity_text));
  shot.barrel_length = barrel_in;
  shot.table_barrel_length = table_barrel_in;
  double correction = barrel_correction(shot);
  if (correction > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (correction < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(correction);
}

double wind_component(const Shot& shot) {
  return shot.wind_speed * units::fps_per_mph * std::cos(shot.wind_angle / units::degrees_per_radian);
}

double corrected_velocity(const Shot& shot) {
  return shot.muzzle_velocity - barrel_correction(shot) - wind_component(shot);
}
