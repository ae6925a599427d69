#include "load/corrections.h"

#include <cmath>
#include <limits>

#include "load/conversions.h"
#include "load/units.h"
#include "load/trajectory.h"

AltitudeRow standard_air(int altitude_band, std::string_view altitude_text) {
  size_t i = 0;
  double base = 0;  // no row below 0 ft: the first band is extended downwards
  for (size_t r = 0; r < altitude_table.size(); ++r) {
    if (altitude_table[r].altitude == altitude_band) {
      i = r;
      base = altitude_band;
    }
  }
  if (i + 1 == altitude_table.size()) return altitude_table[i];
  const AltitudeRow& row = altitude_table[i];
  const AltitudeRow& next = altitude_table[i + 1];
  double f = (static_cast<double>(whole_number(altitude_text)) - base) / 1000;
  return {altitude_band, row.temperature + (next.temperature - row.temperature) * f,
          row.factor + (next.factor - row.factor) * f, row.pressure + (next.pressure - row.pressure) * f};
}

double air_corrected_bc(const Load& load) {
  AltitudeRow air = standard_air(load.altitude_band, load.altitude);
  double rankine = air.temperature + 459.4;
  if (rankine == 0 || air.pressure == 0) return std::numeric_limits<double>::quiet_NaN();
  double temperature_factor = 1 + (load.temperature_f - air.temperature) / rankine;
  double pressure_factor = 1 - (load.pressure_inhg - air.pressure) / air.pressure;
  return load.bc_value * air.factor * temperature_factor * pressure_factor;
}

int barrel_correction(std::string_view muzzle_velocity_text, int barrel_in, int table_barrel_in) {
  long c = whole_number(muzzle_velocity_text) - 1000;
  long rate = c >= 1000 ? 5 * (c / 500) + 5 : 5 * (c / 1000);
  long correction = rate * (static_cast<long>(table_barrel_in) - barrel_in);
  if (correction > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (correction < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(correction);
}

void derive_load(Load& load) {
  double wind_angle = real_number(load.wind_angle) / units::degrees_per_radian;
  load.wind_component_fps = real_number(load.wind_speed) * units::fps_per_mph * std::cos(wind_angle);
  load.corrected_velocity = real_number(load.muzzle_velocity) -
                            barrel_correction(load.muzzle_velocity, load.barrel_length_in,
                                              load.table_barrel_length_in) -
                            load.wind_component_fps;
  correct_bc(load);
  load.zero_drop = zero_drop_of(load);
}

void correct_bc(Load& load) { load.corrected_bc = air_corrected_bc(load); }
